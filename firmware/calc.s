; calc.s - reading and evaluating the line, and writing numbers, for the calculator
;
; demo.s includes this file; its numbers are hexadecimal (.radix 16 of demo.s). The arithmetic
; is in decimal.s.
;
; The line is read by recursive descent, one routine a level of precedence:
;
;   sum      = product { ("+" | "-") product }      a+b% and a-b%: b percent of a
;   product  = signed { ("*" | "/") signed }
;   signed   = { "-" | "+" } percent                 -2^2 is -(2^2)
;   percent  = power [ "%" ]                         b% is b/100
;   power    = primary [ "^" { "-" | "+" } power ]   right to left: 2^3^2 is 2^9
;   primary  = number | "(" sum ")"
;   number   = digits [ "." digits ] [ "E" [ "-" | "+" ] digits ]
;
; Spaces are skipped. The exponent letter is the E of the Cyrillic IE key (C5) or a Latin E.
; Every operand waiting for its right-hand side is pushed on the stack with its operator; the
; stack is checked at each level, and a line that would nest deeper than the stack allows is
; a syntax error (no line of 64 characters that means anything nests that deep). An error
; anywhere goes back to calc_line at once through calc_raise, with the position of the
; character at fault in op_pos.

; R0 := 0 when the line evaluated into num_acc, else the address of the error's message, and
; op_pos points at the character at fault.
calc_line:
        mov sp,eval_sp
        clr pow_wide
        mov #line_buf,r0
        mov r0,scan
        add line_len,r0
        mov r0,scan_end
        jsr pc,p_sum
        jsr pc,peek
        tst r0
        bne syntax_here         ; something left over, such as a ")" too many
        rts pc

syntax_here:
        mov scan,op_pos
        mov #text_syntax,r0
; R0 = the message: the evaluation ends, whatever it was doing.
calc_raise:
        mov eval_sp,sp
        rts pc

; R0 := the next character that is not a space, 0 at the end; scan points at it.
peek:
        mov scan,r1
peek_next:
        clr r0
        cmp r1,scan_end
        bhis peek_found
        movb (r1),r0
        bic #0FF00,r0
        cmp r0,#20
        bne peek_found
        inc r1
        br peek_next
peek_found:
        mov r1,scan
        rts pc

; Each binary operator pushes its character, its position and the left operand, reads its
; right operand into num_acc, and takes the three back.

p_sum:
        jsr pc,p_product
sum_next:
        jsr pc,peek
        cmp r0,#2B              ; +
        beq sum_operator
        cmp r0,#2D              ; -
        beq sum_operator
        rts pc
sum_operator:
        mov r0,-(sp)
        mov scan,-(sp)
        inc scan
        jsr pc,push_acc
        jsr pc,p_product
        jsr pc,acc_to_opd
        jsr pc,pop_acc
        mov (sp)+,op_pos
        tst pct_flag
        beq sum_apply
        jsr pc,push_acc         ; a+b%: b percent of a
        jsr pc,num_mul
        jsr pc,acc_to_opd
        jsr pc,pop_acc
sum_apply:
        cmp (sp)+,#2D
        beq sum_minus
        jsr pc,num_add
        br sum_next
sum_minus:
        jsr pc,num_sub
        br sum_next

; pct_flag is left 1 when the product was a single percentage.
p_product:
        jsr pc,p_signed
product_next:
        jsr pc,peek
        cmp r0,#2A              ; *
        beq product_operator
        cmp r0,#2F              ; /
        beq product_operator
        rts pc
product_operator:
        mov r0,-(sp)
        mov scan,-(sp)
        inc scan
        jsr pc,push_acc
        jsr pc,p_signed
        jsr pc,acc_to_opd
        jsr pc,pop_acc
        mov (sp)+,op_pos
        clr pct_flag
        cmp (sp)+,#2F
        beq product_divide
        jsr pc,num_mul
        br product_next
product_divide:
        jsr pc,num_div
        br product_next

p_signed:
        jsr pc,read_signs
        mov r2,-(sp)
        jsr pc,p_percent
        ror (sp)+
        bcc signed_done
        jmp acc_negate
signed_done:
        rts pc

; Skips signs: R2 := the number of minus signs among them.
read_signs:
        clr r2
signs_next:
        jsr pc,peek
        cmp r0,#2B
        beq signs_skip
        cmp r0,#2D
        bne signs_done
        inc r2
signs_skip:
        inc scan
        br signs_next
signs_done:
        rts pc

p_percent:
        jsr pc,p_power
        clr pct_flag
        jsr pc,peek
        cmp r0,#25              ; %
        bne percent_done
        mov scan,op_pos
        inc scan
        mov #1,pct_flag
        jmp num_percent
percent_done:
        rts pc

p_power:
        cmp sp,#2460            ; room left for the arithmetic and the HALT monitor
        blo syntax_near
        jsr pc,p_primary
        jsr pc,peek
        cmp r0,#5E              ; ^
        bne power_done
        mov scan,-(sp)
        inc scan
        jsr pc,push_acc
        jsr pc,read_signs
        mov r2,-(sp)
        jsr pc,p_power
        ror (sp)+
        bcc power_apply
        jsr pc,acc_negate
power_apply:
        jsr pc,acc_to_opd
        jsr pc,pop_acc
        mov (sp)+,op_pos
        jmp num_pow
power_done:
        rts pc

p_primary:
        jsr pc,peek
        cmp r0,#28              ; (
        bne p_number
        inc scan
        jsr pc,p_sum
        jsr pc,peek
        cmp r0,#29              ; )
        bne syntax_near
        inc scan
        rts pc
syntax_near:
        jmp syntax_here

; A number at scan into num_acc. Up to 16 significant digits are kept, the rest only counted;
; e10 follows the decimal exponent of the first significant digit.
p_number:
        mov scan,op_pos         ; where an OVERFLOW of the number itself shows
        clr r2                  ; significant digits
        mov #0FFFF,r3           ; e10
        clr r4                  ; bit 0: a point was read, bit 1: a digit was read
        mov scan,r1
number_next:
        cmp r1,scan_end
        bhis number_end
        movb (r1),r0
        bic #0FF00,r0
        cmp r0,#2E              ; .
        bne number_digit
        bit #1,r4
        bne number_end          ; a second point ends the number (and is then at fault)
        bis #1,r4
        inc r1
        br number_next
number_digit:
        sub #30,r0
        cmp r0,#9
        bhi number_end
        bis #2,r4
        inc r1
        tst r2
        bne number_significant
        tst r0
        bne number_significant
        bit #1,r4               ; a leading zero: after the point it lowers the exponent
        beq number_next
        dec r3
        br number_next
number_significant:
        bit #1,r4
        bne number_keep
        inc r3                  ; one more digit before the point
number_keep:
        cmp r2,#10
        bhis number_next
        movb r0,digs(r2)
        inc r2
        br number_next
number_end:
        bit #2,r4
        beq syntax_near         ; a point without digits
        mov r1,scan
        cmp r1,scan_end
        bhis number_build
        movb (r1),r0
        bic #0FF00,r0
        cmp r0,#45              ; E
        beq number_exponent
        cmp r0,#0C5             ; Cyrillic IE
        bne number_build
number_exponent:
        inc r1
        mov r1,scan
        mov r2,-(sp)
        mov r3,-(sp)
        jsr pc,read_signs
        mov r2,r4               ; bit 0: minus
        clr r3                  ; the exponent, held at 4 digits: more overflows anyway
        clr r5                  ; its digits
        mov scan,r1
exponent_next:
        cmp r1,scan_end
        bhis exponent_end
        movb (r1),r0
        bic #0FF00,r0
        sub #30,r0
        cmp r0,#9
        bhi exponent_end
        inc r1
        inc r5
        cmp r3,#3E8             ; 1000
        bhis exponent_next
        mul #0A,r3
        add r0,r3
        br exponent_next
exponent_end:
        mov r1,scan
        tst r5
        bne exponent_read
        jmp syntax_here         ; E without digits
exponent_read:
        ror r4
        bcc exponent_add
        neg r3
exponent_add:
        mov (sp)+,r0
        add r0,r3
        mov (sp)+,r2
number_build:
        tst r2
        bne number_nonzero
        jmp acc_zero
number_nonzero:
        cmp r3,#63              ; 99
        ble number_not_over
        mov #text_overflow,r0
        jmp calc_raise
number_not_over:
        cmp r3,#0FF9D           ; -99
        bge number_in_range
        jmp acc_zero
number_in_range:
        mov #num_acc,r0         ; sign, exponent, four digits a limb
        clr (r0)+
        mov r3,(r0)+
        clr (r0)
        clr 2(r0)
        clr 4(r0)
        clr 6(r0)
        clrb digs(r2)           ; the last limb's missing digits are zeros
        clrb digs+1(r2)
        clrb digs+2(r2)
        add #3,r2
        asr r2
        asr r2                  ; limbs that hold digits
        mov #digs,r4
number_limb:
        movb (r4)+,r1
        mul #0A,r1
        movb (r4)+,r3
        add r3,r1
        mul #0A,r1
        movb (r4)+,r3
        add r3,r1
        mul #0A,r1
        movb (r4)+,r3
        add r3,r1
        mov r1,(r0)+
        sob r2,number_limb
        rts pc

; ---------------------------------------------------------------------------------------------
; Writing num_acc as text into fmt_text (fmt_len characters). fmt_places is how many digit
; places a plain number may take, fmt_mant how many digits the exponent form keeps. Rounding is
; half away from zero, always from the number's own digits, never from a rounded form. A number
; shows plainly when it fits the places; a small one also when the places keep at least as many
; of its digits as the exponent form would; otherwise as d.dddE+dd. The exponent always has two
; digits: a number that would round up to 1E+100 shows as the largest that fits, 9.99..9E+99.

format_number:
        mov #fmt_text,r3
        tst num_acc+4
        bne format_digits
        movb #30,(r3)+          ; 0
        jmp format_end
format_digits:
        mov #num_acc+4,r2       ; the 16 digits of the limbs into digs
        mov #digs+4,r5
        mov #4,loop_n
format_limb:
        mov (r2)+,r1
        mov #4,r4
format_limb_digit:
        clr r0
        div #0A,r0
        movb r1,-(r5)
        mov r0,r1
        sob r4,format_limb_digit
        add #8,r5
        dec loop_n
        bne format_limb
        clr -(r5)               ; digs[16..19]
        clr -(r5)
        mov num_acc+2,fmt_exp0
        mov fmt_places,r0
        jsr pc,round_digits
        mov fmt_exp,r4
        bmi format_small
        cmp r4,fmt_places
        blt format_plain
        br format_exponent
format_small:
        mov fmt_places,r0
        add r4,r0               ; places left after the leading zeros
        cmp fmt_n,r0
        ble format_plain
        cmp r0,fmt_mant
        blt format_exponent
        jsr pc,round_digits
        br format_plain
format_exponent:
        mov fmt_mant,r0
        jsr pc,round_digits
        cmp fmt_exp,#64         ; 100
        blt format_mantissa
        mov #rdig,r1            ; rounded up past 9.99..9E+99, which two exponent digits cannot
        mov fmt_mant,r2         ; show: the largest number that shows, 9.999999E+99, instead
        mov r2,fmt_n
format_largest:
        movb #9,(r1)+
        sob r2,format_largest
        mov #63,fmt_exp         ; 99
format_mantissa:
        jsr pc,format_sign
        mov #rdig,r1
        movb (r1)+,r0
        jsr pc,put_digit
        mov #1,r2
        jsr pc,format_fraction
        movb #45,(r3)+          ; E
        mov fmt_exp,r1
        mov #2B,r0              ; +
        tst r1
        bpl format_exponent_sign
        mov #2D,r0              ; -
        neg r1
format_exponent_sign:
        movb r0,(r3)+
        clr r0
        div #0A,r0
        jsr pc,put_digit
        mov r1,r0
        jsr pc,put_digit
        jmp format_end
format_plain:
        jsr pc,format_sign
        mov #rdig,r1
        mov fmt_exp,r2
        bmi format_plain_small
        inc r2                  ; the digits before the point
format_integer:
        movb (r1)+,r0
        jsr pc,put_digit
        sob r2,format_integer
        mov fmt_exp,r2
        inc r2
        jsr pc,format_fraction
        br format_end
format_plain_small:
        movb #30,(r3)+
        movb #2E,(r3)+          ; 0.
format_zeros:
        inc r2
        beq format_small_digits
        movb #30,(r3)+
        br format_zeros
format_small_digits:
        jsr pc,format_fraction_digits
format_end:
        sub #fmt_text,r3
        mov r3,fmt_len
        rts pc

format_sign:
        tst num_acc
        beq format_sign_done
        movb #2D,(r3)+
format_sign_done:
        rts pc

; R2 = digits already written: "." and the rest of the fmt_n digits, if any; R1 at the next.
format_fraction:
        cmp r2,fmt_n
        bge format_fraction_done
        movb #2E,(r3)+
format_fraction_digits:
        movb (r1)+,r0
        jsr pc,put_digit
        inc r2
        cmp r2,fmt_n
        blt format_fraction_digits
format_fraction_done:
        rts pc

put_digit:
        add #30,r0
        movb r0,(r3)+
        rts pc

; R0 = digits to keep: rdig := digs rounded to them, fmt_exp := its exponent, fmt_n := its
; digits without trailing zeros. Keeps R3.
round_digits:
        mov #digs,r1
        mov #rdig,r2
        mov #0A,r4
round_copy:
        mov (r1)+,(r2)+
        sob r4,round_copy
        mov fmt_exp0,fmt_exp
        mov r0,r1
        add #rdig,r1            ; the first digit dropped
        cmpb (r1),#5
        blo round_cut
        mov r1,r2
round_carry:
        incb -(r2)
        cmpb (r2),#0A
        blo round_cut
        clrb (r2)
        cmp r2,#rdig
        bhi round_carry
        movb #1,(r2)            ; 9.99..9 rounded up: 10
        inc fmt_exp
round_cut:
        cmp r1,#rdig+14
        bhis round_count
        clrb (r1)+
        br round_cut
round_count:
        mov r0,fmt_n
round_count_next:
        cmp fmt_n,#1
        beq round_done
        mov fmt_n,r1
        tstb rdig-1(r1)
        bne round_done
        dec fmt_n
        br round_count_next
round_done:
        rts pc

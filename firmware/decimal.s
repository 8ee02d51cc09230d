; decimal.s - decimal floating-point arithmetic of the calculator
;
; demo.s includes this file; its numbers are hexadecimal (.radix 16 of demo.s).
;
; A number is six words:
;   +0  sign: 0 positive, 1 negative
;   +2  exponent: the decimal exponent of the first digit, -99..99
;   +4  four limbs L1 L2 L3 L4, each 0..9999 (0..270F), L1 the most significant
; The limbs hold 16 decimal digits d1 d2 .. d16, four each, and the value is d1.d2..d16 times
; 10 to the exponent. L1 is at least 1000 (d1 is not 0) except in zero, which is all words 0. So
; every number keeps 16 significant digits, and every operation is exact decimal arithmetic
; rounded to them: 0.1 is 1000 0 0 0 with exponent -1, and 0.1 + 0.2 is exactly 0.3. The
; processor's MUL and DIV do one limb product or quotient each.
;
; Results above 9.999..E99 raise OVERFLOW at the operator's position (op_pos); below 1E-99 they
; become 0.
;
; The routines work on num_acc (the left operand and the result) and num_opd (the right
; operand) and may change R0-R5 and num_opd. Errors leave through calc_raise (calc.s) with the
; message (its address) in R0.

; ---------------------------------------------------------------------------------------------
; Copies and small steps

; num_acc := num_opd
opd_to_acc:
        mov #num_opd,r0
        mov #num_acc,r1
        br copy_number

; num_opd := num_acc
acc_to_opd:
        mov #num_acc,r0
        mov #num_opd,r1
; R0 = from, R1 = to: six words.
copy_number:
        mov (r0)+,(r1)+
        mov (r0)+,(r1)+
        mov (r0)+,(r1)+
        mov (r0)+,(r1)+
        mov (r0)+,(r1)+
        mov (r0)+,(r1)+
        rts pc

; num_acc := 0
acc_zero:
        mov #num_acc,r0
        mov #6,r1
acc_zero_next:
        clr (r0)+
        sob r1,acc_zero_next
        rts pc

; num_acc := 1
acc_one:
        jsr pc,acc_zero
        mov #3E8,num_acc+4
        rts pc

; num_acc := -num_acc (zero stays unsigned)
acc_negate:
        tst num_acc+4
        beq negate_done
        inc num_acc
        bic #0FFFE,num_acc
negate_done:
        rts pc

; Pushes num_acc (six words) under the caller's return address; pop_acc takes them back.
; Both change R3, R4 and R5.
push_acc:
        mov (sp)+,r5
        mov #num_acc+0C,r4
        mov -(r4),-(sp)
        mov -(r4),-(sp)
        mov -(r4),-(sp)
        mov -(r4),-(sp)
        mov -(r4),-(sp)
        mov -(r4),-(sp)
        jmp (r5)

pop_acc:
        mov (sp)+,r5
        mov #num_acc,r4
        mov (sp)+,(r4)+
        mov (sp)+,(r4)+
        mov (sp)+,(r4)+
        mov (sp)+,(r4)+
        mov (sp)+,(r4)+
        mov (sp)+,(r4)+
        jmp (r5)

; ---------------------------------------------------------------------------------------------
; Rounding into num_acc. The limbs of a result are in work[0..9] (work[0] the most significant),
; its sign in res_sign, and res_exp is the decimal exponent of work[0]'s last digit. Leading
; zero limbs are shifted out (the zero words of work_pad follow work), then leading zero digits
; (a multiplication by 10, 100 or 1000 of the first five limbs), the fifth limb rounds the fourth
; half away from zero (the sign stands apart), and the range is checked. Products, whose work[0]
; is never 0, come in at finish_digits.

finish:
        mov #work,r1
        mov #0A,r3
finish_lead:
        tst (r1)+
        bne finish_found
        sob r3,finish_lead
        jmp acc_zero            ; nothing left: exactly zero
finish_found:
        tst -(r1)
        cmp r1,#work
        beq finish_digits
        mov r1,r0
        sub #work,r0
        asl r0
        sub r0,res_exp          ; four digits a limb
        mov #work,r0
        mov (r1)+,(r0)+
        mov (r1)+,(r0)+
        mov (r1)+,(r0)+
        mov (r1)+,(r0)+
        mov (r1)+,(r0)+
        mov (r1)+,(r0)+
finish_digits:
        mov res_exp,r5
        add #3,r5               ; the exponent when work[0] has four digits
        mov work,r0
        cmp r0,#3E8
        bhis finish_round
        mov #0A,r4              ; R4: the factor, R3: 10000 / R4
        mov #3E8,r3
        dec r5
        cmp r0,#64
        bhis finish_shift
        mov #64,r4
        mov r4,r3
        dec r5
        cmp r0,#0A
        bhis finish_shift
        mov #3E8,r4
        mov #0A,r3
        dec r5
; work[0..3] times R4, each limb taking the top digits of the next. What comes up from work[5]
; cannot carry into work[3], nor move work[4] across 5000: so work[4] alone decides the rounding.
finish_shift:
        mov r5,res_exp
        mov r0,r5
        mul r4,r5               ; odd register: the low word, below 10000 here
        clr r0
        mov work+2,r1
        div r3,r0
        add r0,r5
        mov r5,work
        mov r1,r5
        mul r4,r5
        clr r0
        mov work+4,r1
        div r3,r0
        add r0,r5
        mov r5,work+2
        mov r1,r5
        mul r4,r5
        clr r0
        mov work+6,r1
        div r3,r0
        add r0,r5
        mov r5,work+4
        mov r1,r5
        mul r4,r5
        clr r0
        mov work+8,r1
        div r3,r0
        add r0,r5
        mov r5,work+6
        asl r1                  ; what work[4] keeps below the digits taken: half of R3 or more
        cmp r1,r3
        blo finish_copy
        br finish_up
finish_round:
        mov r5,res_exp
        cmp work+8,#1388        ; 5000
        blo finish_copy
finish_up:
        mov #work+8,r1
finish_carry:
        inc -(r1)
        cmp (r1),#2710          ; 10000
        blo finish_copy
        clr (r1)
        cmp r1,#work
        bhi finish_carry
        mov #3E8,work           ; 9999 9999 9999 9999 rounded up: 1000 0 0 0, one digit more
        inc res_exp
finish_copy:
        mov res_sign,num_acc
        mov res_exp,num_acc+2
        mov work,num_acc+4
        mov work+2,num_acc+6
        mov work+4,num_acc+8
        mov work+6,num_acc+0A
        cmp res_exp,#63         ; 99
        bgt range_over
        cmp res_exp,#0FF9D      ; -99
        bge range_done
        tst pow_wide
        bne range_wide_low
        jmp acc_zero
range_over:
        mov #text_overflow,r0
        jmp calc_raise
; While x^n is raised for x^-n, |x| < 1, its steps fall from x towards x^n: one below 1E-100
; makes x^-n overflow, while 1E-100 to 1E-99 still have a reciprocal in range.
range_wide_low:
        cmp res_exp,#0FF9C      ; -100
        bge range_done
        br range_over
range_done:
        rts pc

; ---------------------------------------------------------------------------------------------
; Addition and subtraction: the operand with the smaller exponent is shifted right by whole
; limbs beside the other one, one limb of room above both for the carry, then the limbs are
; added, or the smaller magnitude is taken from the larger.

num_sub:
        jsr pc,opd_negate
num_add:
        tst num_opd+4
        bne add_nonzero
        rts pc                  ; x + 0
add_nonzero:
        tst num_acc+4
        bne add_both
        jmp opd_to_acc          ; 0 + y
add_both:
        mov #num_acc,r4         ; R4: the operand with the larger exponent, R5 the other
        mov #num_opd,r5
        cmp 2(r4),2(r5)
        bge add_ordered
        mov r5,r4
        mov #num_acc,r5
add_ordered:
        mov 2(r4),r3
        sub 2(r5),r3            ; digits between them
        cmp r3,#13
        ble add_aligned
        mov r4,r0               ; the smaller one lies wholly below the rounding limb
        mov #num_acc,r1
        jmp copy_number
add_aligned:
        mov #work,r0            ; work, work_pad and vwork, 26 words
        mov #1A,r1
add_clear:
        clr (r0)+
        sob r1,add_clear
        mov r4,r0
        add #4,r0
        mov #work+2,r1
        mov (r0)+,(r1)+
        mov (r0)+,(r1)+
        mov (r0)+,(r1)+
        mov (r0)+,(r1)+
        mov r3,r2               ; the other one: whole limbs down, then the digits left over
        bic #0FFFC,r2           ; divide its limbs by 1, 10, 100 or 1000
        asr r3
        asr r3
        asl r3
        add #vwork+2,r3
        asl r2
        mov pow10(r2),add_divisor
        neg r2
        mov pow10+8(r2),add_factor ; what the last remainder is worth a limb further down
        mov r5,r2
        add #4,r2
        clr r1
        mov #4,loop_n
add_place_y:
        mov r1,r0
        mul #2710,r0
        add (r2)+,r1
        adc r0
        div add_divisor,r0
        mov r0,(r3)+
        dec loop_n
        bne add_place_y
        mul add_factor,r1
        mov r1,(r3)
        mov (r4),res_sign
        mov 2(r4),res_exp
        inc res_exp             ; work[0], above the first limb, is the room for the carry
        cmp (r4),(r5)
        bne add_unlike
        mov #work+14,r0
        mov #vwork+14,r1
        clr r2
        mov #0A,r3
add_limb:
        add r2,-(r0)
        add -(r1),(r0)
        clr r2
        cmp (r0),#2710
        blo add_limb_next
        sub #2710,(r0)
        inc r2
add_limb_next:
        sob r3,add_limb
        jmp finish
add_unlike:
        mov #work,r0
        mov #vwork,r1
        mov #0A,r3
add_compare:
        cmp (r0)+,(r1)+
        bne add_compared
        sob r3,add_compare
        jmp acc_zero            ; x - x
add_compared:
        bhi add_x_larger
        mov (r5),res_sign       ; the shifted operand is the larger: vwork - work
        mov #vwork+14,r0
        mov #work+14,r1
        br sub_limbs
add_x_larger:
        mov #work+14,r0
        mov #vwork+14,r1
sub_limbs:
        mov #work+14,r4         ; R0 minuend, R1 subtrahend, R4 difference (into work)
        clr r2
        mov #0A,r3
sub_limb:
        mov -(r0),r5
        sub -(r1),r5
        sub r2,r5
        clr r2
        tst r5
        bge sub_limb_store
        add #2710,r5
        inc r2
sub_limb_store:
        mov r5,-(r4)
        sob r3,sub_limb
        jmp finish
add_done:
        rts pc

opd_negate:
        tst num_opd+4
        beq add_done
        inc num_opd
        bic #0FFFE,num_opd
        rts pc

; ---------------------------------------------------------------------------------------------
; Multiplication, column by column from the lowest limb of the product: the limb products of a
; column are summed in 32 bits (at most four below 10^8, with the carry below 2^31) and the sum
; split by one DIV by 10000; the middle column, the only one with four products, divides by
; 20000 so that its quotient still fits a word. Written out, as this is where
; most of the time of a line goes. work[1..7] take the columns, work[0] the last carry.

num_mul:
        mov #num_opd,r5
; num_acc := num_acc * the number at R5 (which may be num_acc itself).
mul_by:
        tst num_acc+4
        beq mul_zero_done       ; 0 * y
        tst 4(r5)
        bne mul_both
        jmp acc_zero
mul_zero_done:
        rts pc
mul_both:
        mov num_acc,r0
        mov (r5),r1
        xor r1,r0
        mov r0,res_sign
        mov num_acc+2,r0
        add 2(r5),r0
        sub #2,r0               ; work[0]: the product's digits 10^28 to 10^31
        mov r0,res_exp
        mov #num_acc,r4
        mov 6(r5),r0
        bis 8(r5),r0
        bis A(r5),r0
        beq mul_short
        mov 6(r4),r0
        bis 8(r4),r0
        bis A(r4),r0
        bne mul_full
        mov r5,r4               ; num_acc is the one of one limb
        mov #num_acc,r5
; The four limbs at R4 times the one limb of R5 (its others 0): work[0..4] as the full product
; has them.
mul_short:
        mov 4(r5),r5
        mov A(r4),r0
        mul r5,r0
        div #2710,r0
        mov r1,work+8
        mov r0,r2
        mov 8(r4),r0
        mul r5,r0
        add r2,r1
        adc r0
        div #2710,r0
        mov r1,work+6
        mov r0,r2
        mov 6(r4),r0
        mul r5,r0
        add r2,r1
        adc r0
        div #2710,r0
        mov r1,work+4
        mov r0,r2
        mov 4(r4),r0
        mul r5,r0
        add r2,r1
        adc r0
        div #2710,r0
        mov r1,work+2
        mov r0,work
        jmp finish_digits

mul_full:
        mov A(r4),r2
        mul A(r5),r2
        div #2710,r2
        mov r3,work+E
        mov r2,r3
        clr r2
        mov 8(r4),r0
        mul A(r5),r0
        add r1,r3
        adc r2
        add r0,r2
        mov A(r4),r0
        mul 8(r5),r0
        add r1,r3
        adc r2
        add r0,r2
        div #2710,r2
        mov r3,work+C
        mov r2,r3
        clr r2
        mov 6(r4),r0
        mul A(r5),r0
        add r1,r3
        adc r2
        add r0,r2
        mov 8(r4),r0
        mul 8(r5),r0
        add r1,r3
        adc r2
        add r0,r2
        mov A(r4),r0
        mul 6(r5),r0
        add r1,r3
        adc r2
        add r0,r2
        div #2710,r2
        mov r3,work+A
        mov r2,r3
        clr r2
        mov 4(r4),r0
        mul A(r5),r0
        add r1,r3
        adc r2
        add r0,r2
        mov 6(r4),r0
        mul 8(r5),r0
        add r1,r3
        adc r2
        add r0,r2
        mov 8(r4),r0
        mul 6(r5),r0
        add r1,r3
        adc r2
        add r0,r2
        mov A(r4),r0
        mul 4(r5),r0
        add r1,r3
        adc r2
        add r0,r2
        div #4E20,r2            ; / 20000: four products, the quotient fits a word
        asl r2
        cmp r3,#2710
        blo mul_column_4
        sub #2710,r3
        inc r2
mul_column_4:
        mov r3,work+8
        mov r2,r3
        clr r2
        mov 4(r4),r0
        mul 8(r5),r0
        add r1,r3
        adc r2
        add r0,r2
        mov 6(r4),r0
        mul 6(r5),r0
        add r1,r3
        adc r2
        add r0,r2
        mov 8(r4),r0
        mul 4(r5),r0
        add r1,r3
        adc r2
        add r0,r2
        div #2710,r2
        mov r3,work+6
        mov r2,r3
        clr r2
        mov 4(r4),r0
        mul 6(r5),r0
        add r1,r3
        adc r2
        add r0,r2
        mov 6(r4),r0
        mul 4(r5),r0
        add r1,r3
        adc r2
        add r0,r2
        div #2710,r2
        mov r3,work+4
        mov r2,r3
        clr r2
        mov 4(r4),r0
        mul 4(r5),r0
        add r1,r3
        adc r2
        add r0,r2
        div #2710,r2
        mov r3,work+2
        mov r2,r3
        clr r2
        mov r3,work
        jmp finish_digits

; num_acc := num_acc * num_acc: each product of two different limbs once, doubled. R5 carries.
num_square:
        tst num_acc+4
        bne square_nonzero
        rts pc
square_nonzero:
        clr res_sign
        mov num_acc+2,r0
        asl r0
        sub #2,r0
        mov r0,res_exp
        mov num_acc+A,r2
        mul num_acc+A,r2
        div #2710,r2
        mov r3,work+E
        mov r2,r5
        mov num_acc+8,r2
        mul num_acc+A,r2
        asl r3
        rol r2
        add r5,r3
        adc r2
        div #2710,r2
        mov r3,work+C
        mov r2,r5
        mov num_acc+6,r2
        mul num_acc+A,r2
        asl r3
        rol r2
        mov num_acc+8,r0
        mul num_acc+8,r0
        add r1,r3
        adc r2
        add r0,r2
        add r5,r3
        adc r2
        div #2710,r2
        mov r3,work+A
        mov r2,r5
        mov num_acc+4,r2
        mul num_acc+A,r2
        mov num_acc+6,r0
        mul num_acc+8,r0
        add r1,r3
        adc r2
        add r0,r2
        asl r3
        rol r2
        add r5,r3
        adc r2
        div #4E20,r2            ; / 20000: four products, the quotient fits a word
        asl r2
        cmp r3,#2710
        blo sqr_column_4
        sub #2710,r3
        inc r2
sqr_column_4:
        mov r3,work+8
        mov r2,r5
        mov num_acc+4,r2
        mul num_acc+8,r2
        asl r3
        rol r2
        mov num_acc+6,r0
        mul num_acc+6,r0
        add r1,r3
        adc r2
        add r0,r2
        add r5,r3
        adc r2
        div #2710,r2
        mov r3,work+6
        mov r2,r5
        mov num_acc+4,r2
        mul num_acc+6,r2
        asl r3
        rol r2
        add r5,r3
        adc r2
        div #2710,r2
        mov r3,work+4
        mov r2,r5
        mov num_acc+4,r2
        mul num_acc+4,r2
        add r5,r3
        adc r2
        div #2710,r2
        mov r3,work+2
        mov r2,r5
        mov r5,work
        jmp finish_digits

; Four limbs times one: R4 the factor, R5 just after the last source limb, R3 just after the
; last destination limb. Returns the carry out of the top in R2.
mul_limbs:
        clr r2
        mov #4,loop_n
mul_limbs_next:
        mov -(r5),r0
        mul r4,r0
        add r2,r1
        adc r0
        div #2710,r0
        mov r1,-(r3)
        mov r0,r2
        dec loop_n
        bne mul_limbs_next
        rts pc

; ---------------------------------------------------------------------------------------------
; Division: long division in base 10000 with quotient limbs estimated by DIV from the top two
; limbs (both operands first scaled so that the divisor's top limb is at least 5000, which makes
; the estimate at most two too large; a final add-back covers the rare last case). The first
; quotient limb is a single digit (or 0): five limbs give the 16 digits and the 17th, which is
; all the rounding needs; six when the first is 0.

num_div:
        tst num_opd+4
        bne div_nonzero
        mov #text_div0,r0
        jmp calc_raise
div_nonzero:
        tst num_acc+4
        bne div_both
        rts pc                  ; 0 / y
div_both:
        mov num_acc,r0
        mov num_opd,r1
        xor r1,r0
        mov r0,res_sign
        mov num_acc+2,r0
        sub num_opd+2,r0
        mov r0,res_exp
        mov num_opd+6,r0
        bis num_opd+8,r0
        bis num_opd+0A,r0
        bne div_long
; A divisor of one limb: six DIVs, each remainder going on into the next limb.
        mov num_opd+4,r4
        mov #num_acc+4,r2
        mov #work,r3
        clr r1
        mov #4,r5
div_short_limb:
        mov r1,r0
        mul #2710,r0
        add (r2)+,r1
        adc r0
        div r4,r0
        mov r0,(r3)+
        sob r5,div_short_limb
        mov #2,r5
div_short_tail:
        mov r1,r0
        mul #2710,r0
        div r4,r0
        mov r0,(r3)+
        sob r5,div_short_tail
        mov r3,r0
        jmp div_clear_rest
div_long:
        mov num_opd+4,r2     ; scale: 10000 / (top limb + 1)
        inc r2
        clr r0
        mov #2710,r1
        div r2,r0
        mov r0,r4
        mov #num_opd+0C,r5
        mov #dv+8,r3
        jsr pc,mul_limbs        ; dv: the scaled divisor, nothing carried out
        mov #uwork+0A,r0
        mov #6,r1
div_clear:
        clr (r0)+
        sob r1,div_clear
        mov #num_acc+0C,r5
        mov #uwork+0A,r3
        jsr pc,mul_limbs
        mov r2,uwork            ; the dividend: uwork[0..4], then zeros
        mov #uwork,div_up
        mov #work,div_qp
div_limb:
        mov div_up,r4
        mov 4(r4),div_u2
        mov (r4),r0
        cmp r0,dv
        blo div_estimate
        mov #270F,r2            ; top limbs equal: 9999
        mov 2(r4),r3
        add dv,r3
        br div_check
div_estimate:
        mul #2710,r0
        add 2(r4),r1
        adc r0
        div dv,r0
        mov r0,r2               ; estimated limb
        mov r1,r3               ; its remainder
div_check:
        cmp r3,#2710
        bhis div_subtract
        mov dv+2,r0
        mul r2,r0               ; estimate * second divisor limb
        mov r3,r4
        mul #2710,r4
        add div_u2,r5
        adc r4                  ; remainder * 10000 + third dividend limb
        cmp r0,r4
        blo div_subtract
        bhi div_lower
        cmp r1,r5
        blos div_subtract
div_lower:
        dec r2
        add dv,r3
        br div_check
div_subtract:
        mov div_up,r4           ; the dividend's limbs less estimate * divisor, written out
        add #0A,r4
        mov dv+6,r0
        mul r2,r0
        div #2710,r0
        mov r0,r3
        sub r1,-(r4)
        bge div_sub_2
        add #2710,(r4)
        inc r3
div_sub_2:
        mov dv+4,r0
        mul r2,r0
        add r3,r1
        adc r0
        div #2710,r0
        mov r0,r3
        sub r1,-(r4)
        bge div_sub_1
        add #2710,(r4)
        inc r3
div_sub_1:
        mov dv+2,r0
        mul r2,r0
        add r3,r1
        adc r0
        div #2710,r0
        mov r0,r3
        sub r1,-(r4)
        bge div_sub_0
        add #2710,(r4)
        inc r3
div_sub_0:
        mov dv,r0
        mul r2,r0
        add r3,r1
        adc r0
        div #2710,r0
        mov r0,r3
        sub r1,-(r4)
        bge div_sub_top
        add #2710,(r4)
        inc r3
div_sub_top:
        sub r3,-(r4)
        bge div_store
        dec r2                  ; one too large after all: add the divisor back
        mov div_up,r4
        add #0A,r4
        mov #dv+8,r5
        clr r3
        mov #4,loop_n
div_add_limb:
        mov -(r5),r0
        add r3,r0
        add r0,-(r4)
        clr r3
        cmp (r4),#2710
        blo div_add_next
        sub #2710,(r4)
        inc r3
div_add_next:
        dec loop_n
        bne div_add_limb
        clr -(r4)
div_store:
        mov div_qp,r0
        mov r2,(r0)+
        mov r0,div_qp
        add #2,div_up
        cmp r0,#work+0A         ; five limbs, a sixth when the first is 0
        blo div_limb_far
        bhi div_clear_rest
        tst work
        bne div_clear_rest
div_limb_far:
        jmp div_limb
div_clear_rest:
        clr (r0)+
        cmp r0,#work+14
        blo div_clear_rest
        jmp finish

; ---------------------------------------------------------------------------------------------
; num_acc := num_acc ^ num_opd for a whole exponent n. |n| up to 65535 goes by squaring from the
; top down, so every step lies between the base and the result and overflows only when the
; result does (a negative n: see pow_not_unit). Beyond that see pow_large.

num_pow:
        tst num_opd+4
        bne pow_nonzero
        jmp acc_one             ; x ^ 0 = 1, also 0 ^ 0
pow_nonzero:
        mov num_opd+2,r1        ; the exponent of the exponent
        bmi pow_not_whole
        clr pow_odd
        cmp r1,#0F
        ble pow_digits
        jmp pow_large_n         ; beyond 16 digits: whole, and even
pow_digits:
        beq pow_whole           ; the last digit is the units digit
        mov r1,r2               ; its digits after the point must be 0: from digit E+1 on
        inc r2
        mov r2,r3
        bic #0FFFC,r3           ; the place of that digit in its limb
        asr r2
        asr r2
        asl r2
        add #num_opd+4,r2       ; its limb
        asl r3
        neg r3
        clr r4
        mov (r2)+,r5
        div pow10+8(r3),r4      ; the limb's digits from that place on
        tst r5
        bne pow_not_whole
pow_fraction:
        cmp r2,#num_opd+0C
        bhis pow_whole
        tst (r2)+
        beq pow_fraction
pow_not_whole:
        mov #text_not_integer,r0
        jmp calc_raise
pow_whole:
        mov r1,r2               ; the parity: the units digit, digit E
        bic #0FFFC,r2
        mov r1,r3
        asr r3
        asr r3
        asl r3
        asl r2
        neg r2
        clr r4
        mov num_opd+4(r3),r5
        div pow10+6(r2),r4      ; the limb up to the units digit
        mov r4,pow_odd
        bic #0FFFE,pow_odd
        cmp r1,#4
        blt pow_small_n
        beq pow_five_digits
        jmp pow_large_n
pow_five_digits:
        mov num_opd+4,r0        ; 5 digits: L1 * 10 + the first digit of L2
        mul #0A,r0
        mov num_opd+6,r3
        clr r2
        div #3E8,r2
        add r2,r1
        adc r0
        bne pow_large_n
        mov r1,r0
        br pow_small
pow_small_n:
        mov r4,r0               ; up to 4 digits: the limb up to the units digit
        br pow_small
pow_large_n:
        clr r0                  ; 65536 and more
pow_small:
        mov r0,pow_n
        tst num_acc+4
        bne pow_base_nonzero
        tst num_opd             ; 0 ^ n: 0, or no reciprocal for n < 0
        beq pow_return
        mov #text_div0,r0
        jmp calc_raise
pow_base_nonzero:
        clr r2
        tst num_acc+2
        bne pow_not_unit
        cmp num_acc+4,#3E8
        bne pow_not_unit
        bis num_acc+6,r2
        bis num_acc+8,r2
        bis num_acc+A,r2
        bne pow_not_unit
        tst pow_odd             ; 1 or -1 to the power
        bne pow_return
        clr num_acc
pow_return:
        rts pc
; x ^ -n is (1/x) ^ n for |x| > 1, and 1 / x^n for |x| < 1 (x^n may lie just below the range
; and still have its reciprocal in it). Either way the steps stay below 1, where products need
; no shift by a digit in finish, unlike those just above 1.
pow_not_unit:
        tst pow_n
        beq pow_large
        tst num_opd
        beq pow_raise
        tst num_acc+2
        bmi pow_reciprocal_after
        jsr pc,acc_to_opd
        jsr pc,acc_one
        jsr pc,num_div
        br pow_raise
pow_reciprocal_after:
        inc pow_wide
        jsr pc,pow_raise
        clr pow_wide
        jsr pc,acc_to_opd
        jsr pc,acc_one
        jmp num_div
; |n| of 65536 and more, x not 0, 1 or -1. For most x the result lies far out of range, and
; |x|^65536 (or |1/x|^65536 for n < 0) shows it: beyond 1E99 the squares raise OVERFLOW, below
; 1E-99 they vanish to 0, and a larger n only goes further. Where it stays in range the result
; may too, but 16 digits do not keep such a power right to the last digit shown: OVERFLOW.
pow_large:
        clr num_acc
        tst num_opd
        beq pow_large_up
        jsr pc,acc_to_opd
        jsr pc,acc_one
        jsr pc,num_div
pow_large_up:
        mov #10,pow_bits
pow_large_square:
        jsr pc,num_square
        dec pow_bits
        bne pow_large_square
        tst num_acc+4
        beq pow_large_done
        mov #text_overflow,r0
        jmp calc_raise
pow_large_done:
        rts pc

; num_acc := num_acc ^ pow_n, pow_n at least 1.
pow_raise:
        mov #num_acc,r0
        mov #pow_base,r1
        jsr pc,copy_number
        cmp pow_n,#4
        blo pow_binary
        mov num_acc+6,r0
        bis num_acc+8,r0
        bis num_acc+A,r0
        bne pow_window
; Square and multiply from the top bit down: for n up to 3, and for a base of one limb, whose
; products are short.
pow_binary:
        mov pow_n,r0
        mov #10,r1
        tstb pow_n+1
        bne pow_binary_top
        swab r0                 ; below 256: eight bits at once
        mov #8,r1
pow_binary_top:
        dec r1
        asl r0
        bcc pow_binary_top      ; the top bit: x itself
        mov r0,pow_n
        mov r1,pow_bits
        beq pow_done
pow_binary_next:
        jsr pc,num_square
        asl pow_n
        bcc pow_binary_bit
        mov #pow_base,r5
        jsr pc,mul_by
pow_binary_bit:
        dec pow_bits
        bne pow_binary_next
        rts pc
; From 4 on with a longer base, two bits at a time from the top, with x, x^2 and x^3 at hand
; (none of them beyond the result). At most 14 squares and 8 products for 16 bits.
pow_window:
        jsr pc,num_square
        mov #num_acc,r0
        mov #pow_base+0C,r1
        jsr pc,copy_number      ; x^2
        mov #pow_base,r5
        jsr pc,mul_by
        mov #num_acc,r0
        mov #pow_base+18,r1
        jsr pc,copy_number      ; x^3
        mov #8,pow_bits
pow_top:
        jsr pc,pow_digit
        beq pow_top
        jsr pc,pow_power_of_digit
        mov #num_acc,r1
        jsr pc,copy_number      ; the top digit's power
pow_next_digit:
        tst pow_bits
        beq pow_done
        jsr pc,num_square
        jsr pc,num_square
        jsr pc,pow_digit
        beq pow_next_digit
        jsr pc,pow_power_of_digit
        mov r0,r5
        jsr pc,mul_by
        br pow_next_digit
pow_done:
        rts pc

; R0 := the next two bits of pow_n, with the flags of R0.
pow_digit:
        dec pow_bits
        clr r0
        asl pow_n
        rol r0
        asl pow_n
        rol r0
        rts pc

; R0 = 1..3 -> R0 = the address of x, x^2 or x^3.
pow_power_of_digit:
        mov r0,r1
        asl r0
        add r1,r0
        asl r0
        asl r0                  ; 12 bytes a number
        add #pow_base-0C,r0
        rts pc

; num_acc := num_acc / 100, as the % sign asks.
num_percent:
        mov #num_opd,r0
        clr (r0)+
        mov #0FFFE,(r0)+        ; 0.01: 1.000 times 10^-2
        mov #3E8,(r0)+
        clr (r0)+
        clr (r0)+
        clr (r0)+
        jmp num_mul

; Powers of ten that fit a word: 1, 10, 100, 1000, 10000.
pow10:
        .word 1, 0A, 64, 3E8, 2710

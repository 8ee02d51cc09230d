; decimal.s - decimal floating-point arithmetic of the calculator
;
; demo.s includes this file; its numbers are hexadecimal (.radix 16 of demo.s).
;
; A number is six words:
;   +0  sign: 0 positive, 1 negative
;   +2  exponent x, a signed count of limbs
;   +4  four limbs L1 L2 L3 L4, each 0..9999 (0..270F), L1 the most significant
; Its value is L1.L2L3L4 (base 10000) times 10000^x. L1 is never 0 except in zero, which is all
; words 0. A limb holds four decimal digits, so the number keeps 13 to 16 significant digits
; (L1 has 1 to 4 of them) and every operation is exact decimal arithmetic rounded to that: 0.1
; is the limbs 0 1000 0 0 with x = -1 and 0.1 + 0.2 is exactly 0.3. The processor's MUL and
; DIV do one limb product or quotient each.
;
; Results whose decimal exponent (that of their first digit) is above 99 raise OVERFLOW at the
; operator's position (op_pos); below -99 they become 0. So the exponent word stays within a
; few dozen limbs and never wraps.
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
        inc num_acc+4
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
; its sign in res_sign and its value is work[0].work[1]... times 10000^res_exp. Leading zero
; limbs are shifted out (the five zero words of work_pad follow work), the fifth limb rounds the
; fourth half away from zero (the sign stands apart), and the range is checked.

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
        beq finish_round
        mov r1,r0
        sub #work,r0
        asr r0
        sub r0,res_exp
        mov #work,r0
        mov (r1)+,(r0)+
        mov (r1)+,(r0)+
        mov (r1)+,(r0)+
        mov (r1)+,(r0)+
        mov (r1)+,(r0)+
finish_round:
        cmp work+8,#1388        ; 5000
        blo finish_copy
        mov #work+8,r1
finish_carry:
        inc -(r1)
        cmp (r1),#2710          ; 10000
        blo finish_copy
        clr (r1)
        cmp r1,#work
        bhi finish_carry
        mov #1,work             ; 9999 9999 9999 9999 rounded up: one limb more
        inc res_exp
finish_copy:
        mov res_sign,num_acc
        mov res_exp,num_acc+2
        mov work,num_acc+4
        mov work+2,num_acc+6
        mov work+4,num_acc+8
        mov work+6,num_acc+0A
        cmp res_exp,#17         ; 23 limbs and less: far inside the range
        bgt check_range
        cmp res_exp,#0FFE8      ; -24
        bge range_done
; Range of num_acc: OVERFLOW above 9.999..E99, zero below 1E-99.
check_range:
        jsr pc,acc_decimal_exponent
        cmp r0,#63              ; 99
        bgt range_over
        cmp r0,#0FF9D           ; -99
        bge range_done
        jmp acc_zero
range_over:
        mov #text_overflow,r0
        jmp calc_raise
range_done:
        rts pc

; R0 := the decimal exponent of num_acc's first digit (0 for zero).
acc_decimal_exponent:
        mov num_acc+2,r0
        asl r0
        asl r0
        mov num_acc+4,r1
        cmp r1,#0A
        blo exponent_done
        inc r0
        cmp r1,#64              ; 100
        blo exponent_done
        inc r0
        cmp r1,#3E8             ; 1000
        blo exponent_done
        inc r0
exponent_done:
        rts pc

; ---------------------------------------------------------------------------------------------
; Addition and subtraction: the operand with the smaller exponent is shifted right by whole
; limbs beside the other one, one limb of room above both for the carry, then the limbs are
; added, or the smaller magnitude is taken from the larger.

num_sub:
        jsr pc,opd_negate
num_add:
        tst num_opd+4
        beq add_done            ; x + 0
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
        sub 2(r5),r3        ; limbs between them
        cmp r3,#6
        blt add_aligned
        mov r4,r0               ; the smaller one lies wholly below the rounding limb
        mov #num_acc,r1
        jmp copy_number
add_aligned:
        mov #work,r0            ; work, work_pad and vwork, 25 words
        mov #19,r1
add_clear:
        clr (r0)+
        sob r1,add_clear
        mov r4,r0
        add #4,r0
        mov #work+2,r1
        mov #4,r2
add_place_x:
        mov (r0)+,(r1)+
        sob r2,add_place_x
        mov r5,r0
        add #4,r0
        mov r3,r1
        asl r1
        add #vwork+2,r1
        mov #4,r2
add_place_y:
        mov (r0)+,(r1)+
        sob r2,add_place_y
        mov (r4),res_sign
        mov 2(r4),res_exp
        inc res_exp             ; work[0] is the room for the carry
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
; split by one DIV by 20000, whose quotient always fits a word. Written out, as this is where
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
        inc r0
        mov r0,res_exp
        mov #num_acc,r4
        mov A(r4),r2
        mul A(r5),r2
        div #4E20,r2            ; / 20000: the quotient fits a word
        asl r2
        cmp r3,#2710
        blo mul_column_7
        sub #2710,r3
        inc r2
mul_column_7:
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
        div #4E20,r2
        asl r2
        cmp r3,#2710
        blo mul_column_6
        sub #2710,r3
        inc r2
mul_column_6:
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
        div #4E20,r2
        asl r2
        cmp r3,#2710
        blo mul_column_5
        sub #2710,r3
        inc r2
mul_column_5:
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
        div #4E20,r2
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
        div #4E20,r2
        asl r2
        cmp r3,#2710
        blo mul_column_3
        sub #2710,r3
        inc r2
mul_column_3:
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
        div #4E20,r2
        asl r2
        cmp r3,#2710
        blo mul_column_2
        sub #2710,r3
        inc r2
mul_column_2:
        mov r3,work+4
        mov r2,r3
        clr r2
        mov 4(r4),r0
        mul 4(r5),r0
        add r1,r3
        adc r2
        add r0,r2
        div #4E20,r2
        asl r2
        cmp r3,#2710
        blo mul_column_1
        sub #2710,r3
        inc r2
mul_column_1:
        mov r3,work+2
        mov r2,r3
        clr r2
        mov r3,work
        jmp finish

; num_acc := num_acc * num_acc: each product of two different limbs once, doubled. R5 carries.
num_square:
        tst num_acc+4
        bne square_nonzero
        rts pc
square_nonzero:
        clr res_sign
        mov num_acc+2,r0
        asl r0
        inc r0
        mov r0,res_exp
        mov num_acc+A,r2
        mul num_acc+A,r2
        div #4E20,r2            ; / 20000: the quotient fits a word
        asl r2
        cmp r3,#2710
        blo sqr_column_7
        sub #2710,r3
        inc r2
sqr_column_7:
        mov r3,work+E
        mov r2,r5
        mov num_acc+8,r2
        mul num_acc+A,r2
        asl r3
        rol r2
        add r5,r3
        adc r2
        div #4E20,r2
        asl r2
        cmp r3,#2710
        blo sqr_column_6
        sub #2710,r3
        inc r2
sqr_column_6:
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
        div #4E20,r2
        asl r2
        cmp r3,#2710
        blo sqr_column_5
        sub #2710,r3
        inc r2
sqr_column_5:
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
        div #4E20,r2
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
        div #4E20,r2
        asl r2
        cmp r3,#2710
        blo sqr_column_3
        sub #2710,r3
        inc r2
sqr_column_3:
        mov r3,work+6
        mov r2,r5
        mov num_acc+4,r2
        mul num_acc+6,r2
        asl r3
        rol r2
        add r5,r3
        adc r2
        div #4E20,r2
        asl r2
        cmp r3,#2710
        blo sqr_column_2
        sub #2710,r3
        inc r2
sqr_column_2:
        mov r3,work+4
        mov r2,r5
        mov num_acc+4,r2
        mul num_acc+4,r2
        add r5,r3
        adc r2
        div #4E20,r2
        asl r2
        cmp r3,#2710
        blo sqr_column_1
        sub #2710,r3
        inc r2
sqr_column_1:
        mov r3,work+2
        mov r2,r5
        mov r5,work
        jmp finish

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
; the estimate at most two too large; a final add-back covers the rare last case). Six quotient
; limbs give four and the rounding limb even when the first is 0.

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
        mov #5,r1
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
; top down (a negative n raises the reciprocal), so every step lies between the base and the
; result and overflows only when the result does. Beyond that only 0, 1 and -1 have a
; result; other bases overflow or vanish.

num_pow:
        tst num_opd+4
        bne pow_nonzero
        jmp acc_one             ; x ^ 0 = 1, also 0 ^ 0
pow_nonzero:
        mov num_opd+2,r1    ; the units limb, 0..3
        bmi pow_not_whole
        mov r1,r2
        asl r2
        add #num_opd+4+2,r2  ; the limbs after it must be 0
pow_fraction:
        cmp r2,#num_opd+0C
        bhis pow_whole
        tst (r2)+
        beq pow_fraction
pow_not_whole:
        mov #text_not_integer,r0
        jmp calc_raise
pow_whole:
        clr pow_odd             ; the parity of n: low bit of its units limb
        cmp r1,#3
        bgt pow_parity_done
        mov r1,r2
        asl r2
        mov num_opd+4(r2),pow_odd
        bic #0FFFE,pow_odd
pow_parity_done:
        mov num_opd+4,r0     ; |n| as a word, when it fits
        tst r1
        beq pow_small
        cmp r1,#1
        bne pow_large
        cmp r0,#6
        bhi pow_large
        mov r0,r2
        mul #2710,r2
        add num_opd+4+2,r3
        adc r2
        tst r2
        bne pow_large
        mov r3,r0
pow_small:
        mov r0,pow_n
        tst num_acc+4
        bne pow_base_nonzero
        tst num_opd             ; 0 ^ n: 0, or no reciprocal for n < 0
        beq pow_done
        mov #text_div0,r0
        jmp calc_raise
pow_base_nonzero:
        tst num_opd
        beq pow_positive
        jsr pc,acc_to_opd
        jsr pc,acc_one
        jsr pc,num_div          ; x ^ -n = (1/x) ^ n
pow_positive:
        mov #num_acc,r0
        mov #pow_base,r1
        jsr pc,copy_number
        cmp pow_n,#4
        bhis pow_window
pow_few:
        dec pow_n               ; x, x * x, x * x * x
        beq pow_done
        mov #pow_base,r5
        jsr pc,mul_by
        br pow_few
; From 4 on, two bits at a time from the top, with x, x^2 and x^3 at hand (none of them beyond
; the result). At most 14 squares and 8 products for 16 bits.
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

; |n| of 65536 and more.
pow_large:
        tst num_acc+4
        bne pow_large_base
        tst num_opd
        beq pow_done
        mov #text_div0,r0
        jmp calc_raise
pow_large_base:
        clr r2                  ; 1 when |x| > 1
        tst num_acc+2
        bmi pow_large_compare
        bgt pow_large_greater
        cmp num_acc+4,#1
        bne pow_large_greater
        bis num_acc+4+2,r2
        bis num_acc+4+4,r2
        bis num_acc+4+6,r2
        bne pow_large_greater
        tst pow_odd             ; 1 or -1 to the power
        bne pow_done
        clr num_acc
        rts pc
pow_large_greater:
        mov #1,r2
pow_large_compare:
        cmp r2,num_opd          ; |x| > 1 with n > 0, or |x| < 1 with n < 0
        beq pow_large_zero
        mov #text_overflow,r0
        jmp calc_raise
pow_large_zero:
        jmp acc_zero

; num_acc := num_acc / 100, as the % sign asks.
num_percent:
        mov #num_opd,r0
        clr (r0)+
        mov #0FFFF,(r0)+        ; 0.01 = 100 * 10000^-1
        mov #64,(r0)+
        clr (r0)+
        clr (r0)+
        clr (r0)+
        jmp num_mul

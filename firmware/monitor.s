; monitor.s - the HALT-mode monitor and the trap handlers of the demo firmware
;
; demo.s includes this file where the monitor's code lies in the ROM. It reads its numbers in
; the radix of demo.s (16) and uses the subroutines and texts defined there.

; ---------------------------------------------------------------------------------------------
; HALT-mode monitor. The HALT key or a HALT instruction comes here with PSW bit 8 set, the
; interrupted PC and PSW in the processor's CPC and CPS. It shows "HALT" and the stopped PC,
; waits for a key and goes back with GO; the editor's display comes back from its shadow.

halt_entry:
        mov r0,-(sp)
        mov r1,-(sp)
        mov r2,-(sp)
        mov r3,-(sp)
        mov r4,-(sp)
        mov r5,-(sp)
        movb shift_byte,r0      ; the key that resumes must not leave a shift behind
        mov r0,-(sp)
        mov #9,r0
        mov #1,r1
        jsr pc,set_indicator    ; HALT
        rcpc                    ; R0 = interrupted PC
        mov #halt_text,r1
        jsr pc,show_with_hex
        jsr pc,wait_key
        mov (sp)+,r0
        movb r0,shift_byte
        mov #9,r0
        clr r1
        jsr pc,set_indicator
        jsr pc,redraw_all
        mov (sp)+,r5
        mov (sp)+,r4
        mov (sp)+,r3
        mov (sp)+,r2
        mov (sp)+,r1
        mov (sp)+,r0
        go

; R1 = a 12-character text with room for four digits from its ninth character, R0 = a value:
; shows the text with the value there in hexadecimal, and no cursor.
show_with_hex:
        mov r0,-(sp)
        mov #msg_buf,r2
        mov #0C,r3
        jsr pc,copy_bytes
        mov (sp)+,r0
        mov #msg_buf,r1
        add #8,r1
        jsr pc,put_hex4
        mov #msg_buf,r1
        jsr pc,draw_text
        movb #0C,@#0E0          ; no cursor
        rts pc

; A press and a release.
wait_key:
        tst @#100
        beq wait_key
wait_key_up:
        tst @#100
        bne wait_key_up
        rts pc

; R0 = value, R1 = where: four hexadecimal digits.
put_hex4:
        mov #4,r3
hex_next:
        clr r2
        asl r0
        rol r2
        asl r0
        rol r2
        asl r0
        rol r2
        asl r0
        rol r2
        movb hex_chars(r2),(r1)+
        sob r3,hex_next
        rts pc

; ---------------------------------------------------------------------------------------------
; Traps. A stray jump or a bad instruction shows "TRAP" with the vector (octal, as PDP-11
; programmers name them) and the PC after the trapping instruction, and lights E; a key starts
; the firmware again, which keeps the line.

trap_v04:
        mov #trap_text_04,r1
        br trap_show
trap_v10:
        mov #trap_text_10,r1
        br trap_show
trap_v14:
        mov #trap_text_14,r1
        br trap_show
trap_v20:
        mov #trap_text_20,r1
        br trap_show
trap_v24:
        mov #trap_text_24,r1
        br trap_show
trap_v30:
        mov #trap_text_30,r1
        br trap_show
trap_v34:
        mov #trap_text_34,r1
trap_show:
        mov (sp),r0             ; the PC the trap pushed
        mov #2800,sp            ; the old stack may be anywhere
        jsr pc,show_with_hex
        mov #0B,r0
        mov #1,r1
        jsr pc,set_indicator    ; E
        jsr pc,wait_key
        jmp start

; skeleton.s - the smallest useful PV-27 firmware, a starting point for your own.
;
; It sets up the vectors and the stack, clears the display and its cursor, shows ">" in cell 0,
; then sleeps until a key comes; every key press writes a "*" into the next cell and moves the
; cursor behind it. docs/firmware.md explains every address used here.
;
;   pv27-as skeleton.s -o rom.bin 
;   pv27 (in the folder of rom.bin), or: pv27-run --key 26@5 --lcd text

        .radix 16

; Vectors: each is the new PC and the new PSW.
        .org 0
        .word start, 0          ; 0000 reset
        .word trapped, 0        ; 0004 jmp or jsr to a register
        .word trapped, 0        ; 0008 reserved or floating-point instruction
        .word trapped, 0        ; 000C bpt, trace bit
        .word trapped, 0        ; 0010 iot
        .word trapped, 0        ; 0014 (not raised by the processor)
        .word trapped, 0        ; 0018 emt
        .word trapped, 0        ; 001C trap
        .org 78
        .word halted, 0         ; 0078 HALT key or halt instruction (HALT mode)

        .org 108                ; code starts after the I/O registers at 0100-0107
start:  mov #2800,sp
        mov #80,r0              ; clear all 12 cells: rows, indicators and digits
clear:  clr (r0)+
        cmp r0,#0E0
        blo clear
        movb #0C,@#0E0          ; not cleared at power-on: a block would blink on cell 0
        mov #prompt,r0
        clr r1
        jsr pc,show
        mov #1,@#2000           ; 2000: the cell the next "*" goes into
        movb #1,@#0E0           ; a block cursor on cell 1

wait:   clr @#104               ; sleep until a key is held (also selects the slow clock)
        tst @#100
        beq wait                ; woken by nothing: sleep again
        mov @#2000,r1
        cmp r1,#0C
        bhis release            ; all cells full: only wait for the release
        mov #star,r0
        jsr pc,show
        inc r1
        mov r1,@#2000
        movb r1,@#0E0           ; the cursor behind the last "*" (none after cell 11)
release: tst @#100              ; act once per press: wait until the key is released
        bne release
        br wait

; show: writes the glyph at r0 (7 row bytes, top row first, bit 0 the leftmost dot) into cell r1
; (0-11). Keeps r1; changes r0, r2 and r3.
show:   mov r1,r2
        asl r2
        asl r2
        asl r2
        add #81,r2              ; row 1 of cell j is display byte 8j+1
        mov #7,r3
row:    movb (r0)+,(r2)+
        sob r3,row
        rts pc

; An unexpected trap lights E and stops; the HALT key lights HALT and stops.
trapped: bisb #8,@#0A0
        br .
halted: movb #8,@#98
        br .

prompt: .byte 01, 02, 04, 08, 04, 02, 01 ; ">"
star:   .byte 00, 15, 0E, 1F, 0E, 15, 00 ; "*"

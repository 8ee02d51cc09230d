; skeleton.s - the smallest useful PV-27 firmware, a starting point for your own.
;
; It sets up the vectors and the stack, clears the display and its cursor, shows ">" in cell 0,
; then sleeps until a key comes; every key press writes a "*" into the next cell and moves the
; cursor behind it. docs/firmware.md explains every address used here.
;
;   pv27-as skeleton.s -o rom.bin --rom
;   pv27 (in the folder of rom.bin), or: pv27-run --key 26@5 --lcd text

        .radix 16

; The machine
KEYS     = 0100                 ; keyboard port: the pattern of the held key, 0 when none
CONTROL  = 0104                 ; control register: writing 0 stops the clock until a key
DISPLAY  = 0080                 ; display memory (write only): 12 cells of 8 bytes
CURSOR   = 00E0                 ; cursor byte: bits 0-3 the cell (12-15: none), bit 4 underline
NO_CURSOR = 0C
RAM      = 2000
STACK    = 2800                 ; the top of the smallest RAM (2 KiB)
E_BYTE   = 00A0                 ; display byte of the E indicator (mask 08)
HALT_BYTE = 0098                ; display byte of the HALT indicator (mask 08)

; Variables in RAM
cell     = RAM                  ; the cell the next "*" goes into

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
start:  mov #STACK,sp
        mov #DISPLAY,r0         ; clear all 12 cells: rows, indicators and digits
1$:     clr (r0)+
        cmp r0,#DISPLAY+60
        blo 1$
        movb #NO_CURSOR,@#CURSOR ; not cleared at power-on: a block would blink on cell 0
        mov #prompt,r0
        clr r1
        jsr pc,show
        mov #1,@#cell
        movb #1,@#CURSOR        ; a block cursor on cell 1

wait:   clr @#CONTROL           ; sleep until a key is held (also selects the slow clock)
        tst @#KEYS
        beq wait                ; woken by nothing: sleep again
        mov @#cell,r1
        cmp r1,#0C
        bhis 2$                 ; all cells full: only wait for the release
        mov #star,r0
        jsr pc,show
        inc r1
        mov r1,@#cell
        movb r1,@#CURSOR        ; the cursor behind the last "*" (none after cell 11)
2$:     tst @#KEYS              ; act once per press: wait until the key is released
        bne 2$
        br wait

; show: writes the glyph at r0 (7 row bytes, top row first, bit 0 the leftmost dot) into cell r1
; (0-11). Keeps r1; changes r0, r2 and r3.
show:   mov r1,r2
        asl r2
        asl r2
        asl r2
        add #DISPLAY+1,r2       ; row 1 of cell j is display byte 8j+1
        mov #7,r3
1$:     movb (r0)+,(r2)+
        sob r3,1$
        rts pc

; An unexpected trap lights E and stops; the HALT key lights HALT and stops.
trapped: bisb #8,@#E_BYTE
        br .
halted: movb #8,@#HALT_BYTE
        br .

prompt: .byte 01, 02, 04, 08, 04, 02, 01        ; ">"
star:   .byte 00, 15, 0E, 1F, 0E, 15, 00        ; "*"

; A small firmware for the debug adapter's tests: a main loop that calls a routine, which calls
; another that counts in RAM and writes the count to the first cell of the display memory.
        .org 0
        .word start, 0          ; reset
        .word start, 0          ; 0004
        .word start, 0          ; 0008
        .word start, 0          ; 000C
        .word start, 0          ; 0010
        .word start, 0          ; 0014
        .word start, 0          ; 0018
        .word handler, 0        ; 001C TRAP
        .org 108
start:
        mov #2800,sp
        clr @#2000
loop:
        jsr pc,outer
        trap 0
        br loop

outer:
        mov #5,r1
        jsr pc,inner
        rts pc

inner:
        inc @#2000
        movb @#2000,@#80
        rts pc

handler:
        inc r2
        rti

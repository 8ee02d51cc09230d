; A small firmware for the checks of pv27-run as a test runner: it counts its starts in the RAM
; (kept in ram.bin), takes one EMT, then keeps the pattern of every key pressed and counts them,
; and waits in HALT mode when HALT comes.
        .radix 16
        .org 0
        .word start, 0          ; 0000 reset
        .org 18
        .word emt_entry, 0      ; 0018 EMT
        .org 78
        .word halt_entry, 0     ; 0078 HALT

        .org 108
start:  mov #2800,sp
        inc @#boots
        emt 5
after_trap:
        mov @#100,r0            ; wait for a key
        beq after_trap
key_seen:
        mov r0,@#last_key
        inc @#presses
key_held:
        tst @#100
        bne key_held
        br after_trap

emt_entry:
        rti
halt_entry:
        br halt_entry           ; HALT mode until the run ends

table:  .byte 0F,00,41,42,43,44,45,46,47,48,49,4A,4B,4C,4D,4E
        .byte 4F,50,51,52

        .org 2000
boots:  .blkw 1
last_key: .blkw 1
presses: .blkw 1

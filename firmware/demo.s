; demo.s - the open firmware of the Velmora PV-27: a pocket calculator
;
; A line editor that computes: it greets with "PV-27 CALC", echoes what is typed on the 12
; dot-matrix cells with a 5 x 7 font of its own, and on EXE (or ENTER, or "=" at the end of the
; line) evaluates the line in decimal floating point and shows the result right-aligned, or an
; error whose next key brings the line back with the cursor at the fault. It counts the
; characters of the line on the seven-segment digits, keeps the typed line, the last lines
; entered and the last result across power-off, runs the fast clock while it handles a key and stops the clock
; while nobody types, and has a HALT-mode monitor and trap handlers that say what happened. It is
; also an example program: the build assembles it with pv27-as into rom.bin. Reading and
; evaluating a line is in calc.s, the arithmetic in decimal.s, the HALT-mode monitor and the trap
; handlers in monitor.s, the font in font.s; this file includes them where their bytes lie in the
; ROM.
;
; Syntax: numbers are hexadecimal (.radix 16, as in the debugger), written without prefix or
; suffix; instruction lines are exactly what the debugger's line assembler accepts: "#n" is an
; immediate, "@#n" an absolute address, a bare address is reached PC-relative. Where a number
; stands, a label or a sum of labels and numbers may stand too.
;
; ---------------------------------------------------------------------------------------------
; Memory map as this firmware uses it
;
;   0000-001F  vectors: reset (PC, PSW), then the traps at 0004, 0008, 000C, 0010, 0014,
;              0018 and 001C (octal 4, 10, 14, 20, 24, 30, 34)
;   0020       the address of the font (tools and tests find the glyphs through it)
;   0078-007B  HALT vector (PC, PSW); the processor sets PSW bit 8 itself
;   0080-00FF  writes go to the display memory (see below); reads give this ROM
;   0100       keyboard port (word read: the pattern of the held key)
;   0104       control register: bit 10 (0400) clock running, bit 11 (0800) fast clock
;   0108-1FFF  code and tables
;   2000-27FF  RAM, the smallest size the device ships with:
;     2000-202F  kept across power-off: marker "PV27", the line's length and cursor, the
;                history of entered lines (count, newest slot, lengths), the modes, the last
;                result
;     2030-2067  working variables, cleared at every start
;     2070       shift byte: bit 0 asks for the second meaning of the next letter key (the PC
;                keyboard sets it when a typed character lies on a letter key); cleared here
;                once used
;     2080-20BF  the line being edited (64 characters at most), kept across power-off
;     20C0-20E3  texts being built for the display
;     2100-22FF  the last 8 lines entered, 64 bytes each, kept across power-off
;     2300-23FF  the calculator's working numbers, valid while a line is evaluated
;     2400-27FF  stack, from 2800 downwards
;
; The emulator saves the RAM in "ram.bin" when it closes. At start the firmware trusts what it
; finds only if the marker is there and every length and mode is in range; otherwise it starts
; clean and shows the greeting.
;
; ---------------------------------------------------------------------------------------------
; Display memory (written at 0080-00FF, byte n at 0080 + n; it cannot be read back, so the
; firmware keeps a copy of everything it shows in RAM: "screen", "strip", "cursor_shadow")
;
;   8j+1 .. 8j+7   rows 1 (top) to 7 of character cell j (j = 0..11): bits 0-4 are the five
;                  dots, bit 0 the leftmost
;   8j             upper strip: indicators and the seven-segment digits (the tables
;                  "ind_byte", "ind_mask" and "seg_map" say which bit is what)
;   60 (CPU 00E0)  cursor: bits 0-3 the cell (12-15: none), bit 4 underline instead of block
;
; Indicators used (strip byte = display byte / 8, bit mask):
;   SHIFT arrow  00 02   the next letter key gives its second meaning
;   up, down     01 02, 01 04   there are older, newer entered lines than the one shown
;   RUN, PRG     01 08, 01 10   the mode keys 2 and 1
;   DEG RAD GRA  02 02, 02 04, 02 08   the angle unit (key 6)
;   INS          02 10   typing inserts (otherwise it overwrites)
;   HALT         03 08   the HALT-mode monitor runs
;   IDLE         03 10   the processor clock is stopped until a key
;   busy         00 01   a line is being computed
;   E            04 08   the last key could not be done (the line is full), or an error shows
;   M            04 10   there is a last result for ANS
;   left, right  05 02, 05 08   the line goes on left, right of the display
; The digits show how many characters the line being typed has, right-aligned on the last two
; places; they are dark while the line is empty or a greeting, message or result shows.
;
; ---------------------------------------------------------------------------------------------
; Keys (key numbers are decimal here, as in docs/keyboard.md)
;
; The keyboard port shows a pattern of bits for the held key (two of bits 0-12; the four keys
; 78-81 show six). The firmware keeps the 82 patterns in "key_patterns" and finds the number of
; the held key by searching that table. A pattern that is in no entry (two keys held at once)
; is ignored. A key acts when it goes down and only once however long it is held.
;
;   digits, space, % / * - + = . @ ^ and the 33 Cyrillic letters   type themselves
;   second meaning of letter keys, after SHIFT or typed so on the PC keyboard:
;     A (   BE )   VE :   GHE ,   DE '   ZHE !   ZE "   SHORT I $   EL ;   EM <   EN >   O ?
;     PE hard sign
;   4, 5 arrows          cursor left, right
;   9, 10 double arrows  cursor to the start of the word on the left, of the next word
;   36 HOME, 40 END      cursor to the start, the end of the line
;   39 BS, 13 DEL        delete left of the cursor, under the cursor
;   12 CLR               clear the line
;   20 AC                clear the line, end SHIFT and insert mode
;   38 INS               insert or overwrite
;   75 ENTER, 25 EXE     enter the line: keep it in the history, compute it, show the result
;                        and start an empty line (an error keeps the line); "=" as the last
;                        character does the same
;   3 up, 8 down         older, newer entered line
;   35 ANS               type the last result at the cursor, with all its digits, a negative
;                        one in parentheses (so that (-3)^2 is 9); E and nothing typed when
;                        the line has no room for all of it
;   + - * / ^ %          first after a result: the result is typed before them, as by ANS
;   11, 74 SHIFT         the next letter key gives its second meaning
;   1 PRG, 2 RUN         program or run mode (only the indicators: a demo has no programs)
;   6 DRG                angle unit DEG, RAD, GRA in turn (only the indicators)
;   7 STOP               stop the processor clock until the next key
;   37 INFO              show the greeting until the next key
;   76 HALT, 77 OFF      act in the emulator when released; here they do nothing
;   78-81                free: they do nothing
;
; The line holds up to 64 characters; the display shows 12 of them and scrolls so that the
; cursor stays visible. The cursor is an underline while overwriting and a block while
; inserting.
;
; ---------------------------------------------------------------------------------------------
; Conventions: subroutines take their arguments in registers and may change R0-R5 unless their
; comment names the registers they keep; the main loop keeps its state in RAM.

        .radix 16

; ---------------------------------------------------------------------------------------------
; Vectors. A vector is two words: the new PC and the new PSW.

        .org 0
        .word start, 0          ; 0000 reset
        .word trap_v04, 0       ; 0004 (octal 4)  JMP or JSR to a register
        .word trap_v10, 0       ; 0008 (octal 10) reserved instruction
        .word trap_v14, 0       ; 000C (octal 14) BPT, trace bit
        .word trap_v20, 0       ; 0010 (octal 20) IOT
        .word trap_v24, 0       ; 0014 (octal 24) not raised by this processor
        .word trap_v30, 0       ; 0018 (octal 30) EMT
        .word trap_v34, 0       ; 001C (octal 34) TRAP
        .word font              ; 0020 where the glyphs are

        .org 78
        .word halt_entry, 0     ; 0078 HALT instruction and HALT key

; The code starts above the I/O registers at 0100-0107, which hide the ROM words there.
        .org 108

; ---------------------------------------------------------------------------------------------
; Start and main loop

start:
        mov #2800,sp            ; top of the smallest RAM
        mov #0D00,@#104         ; clock running, fast until the display is drawn (also after
        jsr pc,init_state       ; a trap)
        jsr pc,redraw_all
        jsr pc,refresh_view
        bic #800,@#104          ; slow while it waits for keys
        jsr pc,reload_idle

; Poll the keyboard. A key acts when its pattern appears; while it stays, nothing more happens,
; which is also the debouncing. A different key acts even before the first is up, so that keys
; typed fast on the PC keyboard, where the second press takes over from the first, are not lost.
; While no key comes the idle count runs down; at zero the clock stops.
main_loop:
        jsr pc,track_shift
        mov @#100,r0
        cmp r0,held_pattern
        bne key_change
        tst r0
        bne main_loop           ; the same key still held: it has acted
        dec idle_count
        bne main_loop
        jsr pc,doze
        br main_loop
key_change:
        mov held_pattern,r1
        mov r0,held_pattern
        jsr pc,reload_idle
        tst r0
        beq key_up
        bic r1,r0               ; bits that came new
        beq main_loop           ; one of two keys let go: the other has had its turn
        mov held_pattern,r0
        bis #800,@#104          ; the fast clock while the key is found and handled, so that
        jsr pc,decode_key       ; keys typed fast are not lost, and a line evaluates at once
        tst r0
        beq key_done            ; no single key (two at once): ignored
        jsr pc,do_key
key_done:
        bic #800,@#104
        br main_loop
; Every key is up. A shift that the last keys used ends here (the PC keyboard's repeats may have
; set the bit again meanwhile), and STOP stops the clock now that no held key would start it.
key_up:
        tst shift_used
        beq key_up_stop
        clr shift_used
        bicb #1,shift_byte
key_up_stop:
        tst stop_pending
        beq main_loop
        clr stop_pending
        jsr pc,doze
        br main_loop

; Working variables cleared, the kept state checked. With the marker and everything in range
; the line and the history of the last session come back; otherwise all starts empty behind a
; new marker. With an empty line the greeting shows until the first key.
init_state:
        mov #vol_start,r0
init_clear:
        clr (r0)+
        cmp r0,#vol_end
        blo init_clear
        mov #0FFFF,hist_pos     ; on the new line, not in the history
        clrb shift_byte
        mov #screen,r0
        mov #0C,r1
init_blank:
        movb #20,(r0)+          ; the display starts blank
        sob r1,init_blank
        mov #0C,cursor_shadow   ; no cursor
        cmp marker_lo,#5650     ; "PV"
        bne init_cold
        cmp marker_hi,#3732     ; "27"
        bne init_cold
        cmp line_len,#40
        bhi init_cold
        cmp cursor_pos,line_len
        bhi init_cold
        cmp hist_count,#8
        bhi init_cold
        cmp hist_head,#7
        bhi init_cold
        cmp insert_mode,#1
        bhi init_cold
        cmp prog_mode,#1
        bhi init_cold
        cmp angle_unit,#2
        bhi init_cold
        mov #hist_lens,r0
        mov #8,r1
init_check_history:
        cmp (r0)+,#40
        bhi init_cold
        sob r1,init_check_history
        mov #ans_num,r0         ; a last result out of shape is forgotten alone
        cmp (r0)+,#1
        bhi init_no_answer
        mov (r0)+,r1            ; exponent -99..99
        add #63,r1
        cmp r1,#0C6
        bhi init_no_answer
        mov (r0),r1             ; the first limb 1000..9999, or 0 for zero
        beq init_answer_limbs
        cmp r1,#3E8
        blo init_no_answer
init_answer_limbs:
        mov #4,r1
init_check_answer:
        cmp (r0)+,#270F
        bhi init_no_answer
        sob r1,init_check_answer
        cmp ans_set,#1
        blos init_answer_done
init_no_answer:
        clr ans_set
        mov #ans_num,r0
        mov #6,r1
init_forget_answer:
        clr (r0)+
        sob r1,init_forget_answer
init_answer_done:
        tst line_len
        bne init_done
        mov #1,banner_up        ; nothing typed yet: greet again
init_done:
        rts pc
init_cold:
        mov #line_len,r0
init_forget:
        clr (r0)+
        cmp r0,#kept_end
        blo init_forget
        mov #5650,marker_lo
        mov #3732,marker_hi
        mov #1,banner_up
        rts pc

; About four seconds of polling at the slow clock; the fast clock polls eight times as often.
reload_idle:
        mov #1000,idle_count
        bit #800,@#104
        beq reload_done
        mov #8000,idle_count
reload_done:
        rts pc

; Stops the processor clock. The word write clears bit 10 and the processor stops before the
; next instruction; a held key sets the bit again and it goes on from there.
doze:
        mov #0A,r0
        mov #1,r1
        jsr pc,set_indicator    ; IDLE while stopped
        mov @#104,r0
        bic #400,r0
        mov r0,@#104            ; stopped here until a key
        mov #0A,r0
        clr r1
        jsr pc,set_indicator
        jmp reload_idle

; ---------------------------------------------------------------------------------------------
; Keyboard

; R0 = port pattern -> R0 = key number 1..81, or 0 when no entry has that pattern.
decode_key:
        mov #key_patterns,r1
        clr r2
decode_next:
        cmp (r1)+,r0
        beq decode_found
        inc r2
        cmp r2,#52              ; 82 entries
        blo decode_next
        clr r2
decode_found:
        mov r2,r0
        rts pc

; Keeps the SHIFT indicator lit while the shift bit is set or the held key uses it.
track_shift:
        clr r1
        bitb #1,shift_byte
        bne shift_on
        tst shift_used
        beq shift_compare
shift_on:
        inc r1
shift_compare:
        cmp r1,shift_lit
        beq shift_same
        mov r1,shift_lit
        clr r0
        jsr pc,set_indicator
shift_same:
        rts pc

; R0 = key number: do what the key means. "key_main" gives each key its character or, below
; 20, its command; "key_alt" the second meaning of the letter keys.
do_key:
        mov r0,last_key
        clr banner_up           ; any key ends the greeting
        clr error_lit
        movb key_main(r0),r1
        bic #0FF00,r1           ; MOVB extends the sign into the high byte
        tst error_up
        bne key_dismiss
        tst r1
        beq key_show            ; a key without meaning leaves a pending shift alone
        cmp r1,#0A
        beq key_shift
        bitb #1,shift_byte      ; every other key takes a pending shift
        beq key_act
        bicb #1,shift_byte
        mov #1,shift_used
        movb key_alt(r0),r2
        bic #0FF00,r2
        beq key_act
        mov r2,r1
key_act:
        cmp r1,#20
        blo key_command
        tst result_up
        beq key_char
        clr result_up           ; an operator first after a result goes on from it
        mov #key_operators,r2
key_operator_next:
        cmpb r1,(r2)
        beq key_after_result
        tstb (r2)+
        bne key_operator_next
        br key_char
key_after_result:
        mov r1,-(sp)
        jsr pc,cmd_answer
        mov (sp)+,r1
key_char:
        cmp r1,#3D              ; = at the end of the line evaluates it
        bne key_type
        cmp cursor_pos,line_len
        bhis key_enter
key_type:
        mov r1,r0
        jsr pc,insert_char
        br key_show
key_enter:
        jsr pc,cmd_enter
        br key_show
key_command:
        clr result_up
        asl r1
        jsr pc,@cmd_table(r1)
key_show:
        jmp refresh_view
; An error shows: the key only brings the line back, the cursor on the character at fault and
; the line from its start if that shows the cursor.
key_dismiss:
        clr error_up
        mov error_pos,cursor_pos
        clr view_start
        bitb #1,shift_byte
        beq key_show
        bicb #1,shift_byte      ; the key has had its shift
        mov #1,shift_used
        br key_show
key_shift:
        bitb #1,shift_byte
        beq shift_set
        bicb #1,shift_byte
        br key_show
shift_set:
        bisb #1,shift_byte
        br key_show

; Commands by the codes of "key_main".
cmd_table:
        .word cmd_none          ; 00
        .word cmd_left          ; 01
        .word cmd_right         ; 02
        .word cmd_backspace     ; 03
        .word cmd_delete        ; 04
        .word cmd_clear         ; 05 CLR
        .word cmd_home          ; 06
        .word cmd_end           ; 07
        .word cmd_insert        ; 08 INS
        .word cmd_enter         ; 09 ENTER, EXE
        .word cmd_none          ; 0A SHIFT, done in do_key
        .word cmd_all_clear     ; 0B AC
        .word cmd_older         ; 0C up
        .word cmd_newer         ; 0D down
        .word cmd_answer        ; 0E ANS
        .word cmd_word_left     ; 0F
        .word cmd_word_right    ; 10
        .word cmd_prg           ; 11 PRG
        .word cmd_run           ; 12 RUN
        .word cmd_drg           ; 13 DRG
        .word cmd_stop          ; 14 STOP
        .word cmd_info          ; 15 INFO

; ---------------------------------------------------------------------------------------------
; Line editing. The line is line_buf[0 .. line_len-1]; cursor_pos runs from 0 to line_len.

cmd_left:
        tst cursor_pos
        beq cmd_none
        dec cursor_pos
        rts pc

cmd_right:
        cmp cursor_pos,line_len
        bhis cmd_none
        inc cursor_pos
        rts pc

cmd_home:
        clr cursor_pos
        rts pc

cmd_end:
        mov line_len,cursor_pos
        rts pc

cmd_backspace:
        tst cursor_pos
        beq cmd_none
        dec cursor_pos          ; then delete the character now under the cursor

cmd_delete:
        mov cursor_pos,r1
        cmp r1,line_len
        bhis cmd_none
        mov line_len,r3
        sub r1,r3
        dec r3                  ; characters behind the deleted one
        dec line_len
        tst r3
        beq cmd_none
        mov #line_buf,r2
        add r1,r2
delete_move:
        movb 1(r2),(r2)+
        sob r3,delete_move
cmd_none:
        rts pc

cmd_all_clear:
        clr insert_mode         ; SHIFT has ended already: this key took it
cmd_clear:
        clr line_len
        clr cursor_pos
        rts pc

cmd_insert:
        tst insert_mode
        beq insert_on
        clr insert_mode
        rts pc
insert_on:
        mov #1,insert_mode
        rts pc

; Start of the word left of the cursor: back over spaces, then over the word.
cmd_word_left:
        mov cursor_pos,r1
        mov #line_buf,r2
        add r1,r2
word_left_space:
        tst r1
        beq word_left_done
        cmpb -(r2),#20
        bne word_left_word
        dec r1
        br word_left_space
word_left_word:
        dec r1
        beq word_left_done
        cmpb -(r2),#20
        bne word_left_word
word_left_done:
        mov r1,cursor_pos
        rts pc

; Start of the next word: over the rest of this word, then over spaces.
cmd_word_right:
        mov cursor_pos,r1
        mov #line_buf,r2
        add r1,r2
word_right_word:
        cmp r1,line_len
        bhis word_right_done
        cmpb (r2)+,#20
        beq word_right_space
        inc r1
        br word_right_word
word_right_space:
        inc r1
        cmp r1,line_len
        bhis word_right_done
        cmpb (r2)+,#20
        beq word_right_space
word_right_done:
        mov r1,cursor_pos
        rts pc

; R0 = character: insert it at the cursor, or overwrite the one there. A full line takes no
; more characters and lights E.
insert_char:
        mov cursor_pos,r1
        tst insert_mode
        bne insert_here
        cmp r1,line_len
        bhis insert_here        ; overwriting at the end of the line appends
        movb r0,line_buf(r1)
        inc cursor_pos
        rts pc
insert_here:
        cmp line_len,#40
        bhis insert_full
        mov line_len,r3
        sub r1,r3               ; characters that move one place right
        beq insert_put
        mov #line_buf,r4
        add line_len,r4         ; just behind the last character
        mov r4,r2
        inc r2
insert_move:
        movb -(r4),-(r2)
        sob r3,insert_move
insert_put:
        movb r0,line_buf(r1)
        inc line_len
        inc cursor_pos
        rts pc
insert_full:
        mov #1,error_lit
        rts pc

; R1 = source, R2 = destination, R3 = count of bytes (0 allowed).
copy_bytes:
        tst r3
        beq copy_done
copy_next:
        movb (r1)+,(r2)+
        sob r3,copy_next
copy_done:
        rts pc

; ---------------------------------------------------------------------------------------------
; History: the last 8 lines entered, in a ring of slots. hist_head is the slot of the newest;
; hist_pos the age of the line being shown (0 newest), or FFFF for the new line.

; R0 = age -> R2 = the slot's text, R1 = the slot's length word.
hist_slot:
        mov hist_head,r2
        sub r0,r2
        bic #0FFF8,r2           ; 8 slots
        mov r2,r1
        asl r1
        add #hist_lens,r1
        swab r2
        asr r2
        asr r2                  ; 64 bytes a slot
        add #hist_buf,r2
        rts pc

; ENTER and EXE: the line becomes the newest entry and is evaluated. Its result shows
; right-aligned and a new line starts; an error shows its message and keeps the line, to come
; back with the cursor at the fault. An empty line shows the last result again.
cmd_enter:
        mov #0FFFF,hist_pos
        tst line_len
        bne enter_keep
        mov ans_set,result_up
        rts pc
enter_keep:
        inc hist_head
        bic #0FFF8,hist_head
        cmp hist_count,#8
        bhis enter_store        ; the oldest entry gives way
        inc hist_count
enter_store:
        clr r0
        jsr pc,hist_slot
        mov line_len,r3
        mov r3,(r1)
        mov #line_buf,r1
        jsr pc,copy_bytes
        mov #0F,r0              ; busy while it computes
        mov #1,r1
        jsr pc,set_indicator
        jsr pc,calc_line
        mov r0,-(sp)
        mov #0F,r0
        clr r1
        jsr pc,set_indicator
        mov (sp)+,r0
        bne enter_error
        mov #num_acc,r0
        mov #ans_num,r1
        jsr pc,copy_number
        mov #1,ans_set
        mov #1,result_up
        mov #0A,fmt_places      ; 10 digits in the 12 cells, the exponent form one less
        mov #7,fmt_mant         ; with a minus sign
        sub num_acc,fmt_mant
        jsr pc,format_number
        mov #result_text,r2
        mov #0C,r3
        sub fmt_len,r3
        beq result_copy
result_pad:
        movb #20,(r2)+
        sob r3,result_pad
result_copy:
        mov #fmt_text,r1
        mov fmt_len,r3
        jsr pc,copy_bytes
history_clear:
        jmp cmd_clear
enter_error:
        mov r0,error_msg
        mov #1,error_up
        mov #1,error_lit
        mov op_pos,r0
        sub #line_buf,r0
        mov r0,error_pos
        rts pc

cmd_older:
        mov hist_pos,r0
        inc r0
        cmp r0,hist_count
        bge history_none        ; no older entry
        mov r0,hist_pos
        br load_entry

cmd_newer:
        mov hist_pos,r0
        blt history_none        ; already on the new line
        dec r0
        mov r0,hist_pos
        blt history_clear       ; past the newest entry: an empty new line
; R0 = age: the entry becomes the line, the cursor at its end.
load_entry:
        jsr pc,hist_slot
        mov (r1),r3
        mov r3,line_len
        mov r3,cursor_pos
        mov r2,r1
        mov #line_buf,r2
        jmp copy_bytes
history_none:
        rts pc

; ANS: the last result typed at the cursor with all its digits. A negative one goes in
; parentheses, so that what follows takes it whole: after -3, ANS ^2 is (-3)^2, 9, where -3^2
; would be -(3^2). A line without room for all of it takes none of it and lights E, since a
; part of a number would be another number.
cmd_answer:
        tst ans_set
        beq answer_done
        mov #ans_num,r0
        mov #num_acc,r1
        jsr pc,copy_number
        mov #11,fmt_places      ; 17: 0. and 16 digits
        mov #10,fmt_mant
        jsr pc,format_number
        mov fmt_len,r1
        tst num_acc             ; the sign
        beq answer_room
        add #2,r1               ; ( and )
answer_room:
        add cursor_pos,r1       ; overwriting: the last character typed must fit
        tst insert_mode
        beq answer_check
        sub cursor_pos,r1       ; inserting: the line grows by all of it
        add line_len,r1
answer_check:
        cmp r1,#40
        bhi answer_full
        mov #28,r0              ; (
        jsr pc,answer_sign_bracket
        mov #fmt_text,r2
        mov fmt_len,r3
answer_next:
        movb (r2)+,r0
        mov r2,-(sp)
        mov r3,-(sp)
        jsr pc,insert_char
        mov (sp)+,r3
        mov (sp)+,r2
        sob r3,answer_next
        mov #29,r0              ; )
; R0 = a parenthesis: typed when the number is negative.
answer_sign_bracket:
        tst num_acc
        beq answer_done
        jmp insert_char
answer_done:
        rts pc
answer_full:
        mov #1,error_lit
        rts pc

; ---------------------------------------------------------------------------------------------
; Modes that only light indicators, STOP and INFO.

cmd_prg:
        mov #1,prog_mode
        rts pc

cmd_run:
        clr prog_mode
        rts pc

cmd_drg:
        inc angle_unit
        cmp angle_unit,#3
        blo drg_done
        clr angle_unit
drg_done:
        rts pc

cmd_stop:
        mov #1,stop_pending     ; once the key is up: a held key would start the clock again
        rts pc

cmd_info:
        mov #1,banner_up
        rts pc

; ---------------------------------------------------------------------------------------------
; What the editor shows: the greeting, or 12 characters of the line around the cursor, the
; cursor, and the indicators of the modes.

refresh_view:
        mov #1,panel_up
        mov #banner_text,r1
        tst banner_up
        bne view_panel
        mov error_msg,r1
        tst error_up
        bne view_panel
        mov #result_text,r1
        tst result_up
        beq view_line
view_panel:
        jsr pc,sync_screen
        mov #0C,r0              ; no cursor under a greeting, message or result
        jsr pc,set_cursor
        clr r0                  ; nor a count of characters
        jsr pc,show_count
        br view_modes
view_line:
        clr panel_up
        ; keep the cursor inside the window view_start .. view_start+11
        mov cursor_pos,r0
        cmp r0,view_start
        bhis view_not_left
        mov r0,view_start
view_not_left:
        mov view_start,r1
        add #0B,r1
        cmp r0,r1
        blos view_not_right
        sub #0B,r0
        mov r0,view_start
view_not_right:
        ; no blank cells on the right while the line goes on left of the window
        mov line_len,r1
        sub #0B,r1
        bpl view_limit
        clr r1
view_limit:
        cmp view_start,r1
        blos view_compose
        mov r1,view_start
view_compose:
        mov #view_text,r2
        mov view_start,r3
        mov #0C,r4
compose_next:
        mov #20,r0
        cmp r3,line_len
        bhis compose_put
        movb line_buf(r3),r0
compose_put:
        movb r0,(r2)+
        inc r3
        sob r4,compose_next
        mov #view_text,r1
        jsr pc,sync_screen
        mov cursor_pos,r0
        sub view_start,r0       ; cell of the cursor
        tst insert_mode
        bne cursor_block
        bis #10,r0              ; overwriting: underline
cursor_block:
        jsr pc,set_cursor
        mov line_len,r0
        jsr pc,show_count
view_modes:
        mov #1,r0               ; INS
        mov insert_mode,r1
        jsr pc,set_indicator
        mov #2,r0               ; older entries
        clr r1
        mov hist_pos,r2
        inc r2
        cmp r2,hist_count
        bge view_older_done
        inc r1
view_older_done:
        jsr pc,set_indicator
        mov #3,r0               ; newer entries
        clr r1
        tst hist_pos
        blt view_newer_done
        inc r1
view_newer_done:
        jsr pc,set_indicator
        mov #4,r0               ; RUN
        mov prog_mode,r1
        dec r1
        jsr pc,set_indicator
        mov #5,r0               ; PRG
        mov prog_mode,r1
        jsr pc,set_indicator
        mov #6,r0               ; DEG, RAD, GRA: the one of angle_unit
view_angle_next:
        clr r1
        mov r0,r2
        sub #6,r2
        cmp r2,angle_unit
        bne view_angle_set
        inc r1
view_angle_set:
        jsr pc,set_indicator
        inc r0
        cmp r0,#9
        blo view_angle_next
        mov #0B,r0              ; E
        mov error_lit,r1
        jsr pc,set_indicator
        mov #0C,r0              ; M: a last result for ANS
        mov ans_set,r1
        jsr pc,set_indicator
        mov #0D,r0              ; the line goes on left
        mov view_start,r1
        tst panel_up
        beq view_left
        clr r1
view_left:
        jsr pc,set_indicator
        mov #0E,r0              ; the line goes on right
        clr r1
        tst panel_up
        bne view_right
        mov view_start,r2
        add #0C,r2
        cmp r2,line_len
        bhis view_right
        inc r1
view_right:
        jmp set_indicator

; R0 = cursor byte.
set_cursor:
        movb r0,cursor_shadow
        movb r0,@#0E0
        rts pc

; ---------------------------------------------------------------------------------------------
; Character cells

; R1 = 12 characters: draws the cells whose character differs from the shadow "screen".
sync_screen:
        clr r3
sync_next:
        movb (r1)+,r0
        cmpb r0,screen(r3)
        beq sync_same
        movb r0,screen(r3)
        jsr pc,draw_cell
sync_same:
        inc r3
        cmp r3,#0C
        blo sync_next
        rts pc

; R1 = 12 characters: draws all cells and leaves the shadow alone (messages over the editor).
draw_text:
        clr r3
text_next:
        movb (r1)+,r0
        jsr pc,draw_cell
        inc r3
        cmp r3,#0C
        blo text_next
        rts pc

; Shows everything again from the shadows: cells, strip and cursor.
redraw_all:
        mov #screen,r1
        jsr pc,draw_text
        jsr pc,write_strip
        movb cursor_shadow,@#0E0
        rts pc

; R0 = character, R3 = cell 0..11: writes the seven rows of its glyph. Keeps R1 and R3.
draw_cell:
        jsr pc,glyph_address
        mov r3,r4
        asl r4
        asl r4
        asl r4
        add #81,r4              ; row 1 of the cell
        mov #7,r5
draw_rows:
        movb (r2)+,(r4)+
        sob r5,draw_rows
        rts pc

; R0 = character code -> R2 = its seven rows in "font". The font has the printable ASCII
; characters 20-7E, the Cyrillic capitals C0-DF of code page 1251 and YO (A8), in this order,
; and a box for every other code; small Cyrillic letters show as capitals.
glyph_address:
        bic #0FF00,r0
        mov #80,r2              ; the box
        cmp r0,#20
        blo glyph_found
        cmp r0,#7F
        bhis glyph_high
        mov r0,r2
        sub #20,r2              ; 20-7E -> glyphs 00-5E
        br glyph_found
glyph_high:
        cmp r0,#0B8
        bne glyph_not_yo
        mov #0A8,r0             ; small yo
glyph_not_yo:
        cmp r0,#0A8
        bne glyph_letter
        mov #7F,r2
        br glyph_found
glyph_letter:
        cmp r0,#0C0
        blo glyph_found
        bic #20,r0              ; small letters E0-FF as capitals
        mov r0,r2
        sub #61,r2              ; C0-DF -> glyphs 5F-7E
glyph_found:
        mov r2,r0
        asl r2
        asl r2
        asl r2
        sub r0,r2               ; 7 bytes a glyph
        add #font,r2
        rts pc

; ---------------------------------------------------------------------------------------------
; Upper strip: indicators and seven-segment digits share its bytes, so both go through the
; shadow "strip".

; R0 = indicator (numbers of the table below), R1 = 0 off, anything else on.
; Keeps R0, R1, R3 and R5.
set_indicator:
        movb ind_byte(r0),r2
        movb ind_mask(r0),r4
        tst r1
        beq indicator_off
        bisb r4,strip(r2)
        br write_strip_byte
indicator_off:
        bicb r4,strip(r2)
; R2 = strip byte 0..11: copies it to the display. Keeps all but R4.
write_strip_byte:
        mov r2,r4
        asl r4
        asl r4
        asl r4
        movb strip(r2),80(r4)
        rts pc

write_strip:
        clr r2
strip_next:
        jsr pc,write_strip_byte
        inc r2
        cmp r2,#0C
        blo strip_next
        rts pc

; Indicator numbers:
;   0 SHIFT, 1 INS, 2 older lines, 3 newer lines, 4 RUN, 5 PRG, 6 DEG, 7 RAD, 8 GRA,
;   9 HALT, A IDLE, B E, C M, D line goes on left, E line goes on right, F busy
ind_byte:
        .byte 00, 02, 01, 01, 01, 01, 02, 02, 02, 03, 03, 04, 04, 05, 05, 00
ind_mask:
        .byte 02, 10, 02, 04, 08, 10, 02, 04, 08, 08, 10, 08, 10, 02, 08, 01
        .even

; R0 = digit place 0..3 (left to right), R1 = segments, bit 0 a (top), 1 b (upper right),
; 2 c (lower right), 3 d (bottom), 4 e (lower left), 5 f (upper left), 6 g (middle).
; Changes the shadow only; write_strip shows it.
set_digit:
        mov r0,r2
        asl r2
        mov r2,r4
        asl r2
        asl r2
        asl r2
        sub r4,r2               ; 14 bytes a place
        add #seg_map,r2
        mov #7,r5
segment_next:
        movb (r2)+,r0           ; strip byte
        movb (r2)+,r4           ; bit mask
        ror r1
        bcc segment_off
        bisb r4,strip(r0)
        br segment_done
segment_off:
        bicb r4,strip(r0)
segment_done:
        sob r5,segment_next
        rts pc

; R0 = 0..99: shows the number right-aligned on digit places 2 and 3, no leading zero; 0 shows
; nothing. Places 0 and 1 stay dark.
show_count:
        mov r0,r3
        clr r2
        div #0A,r2              ; R2 tens, R3 units
        tst r2
        bne count_show
        mov #0A,r2              ; no leading zero
        tst r3
        bne count_show
        mov r2,r3               ; nothing for 0
count_show:
        movb seg_digits(r2),r1
        mov #2,r0
        jsr pc,set_digit        ; keeps R3
        movb seg_digits(r3),r1
        mov #3,r0
        jsr pc,set_digit
        jmp write_strip

; Segments of the digits 0-9, and of none.
seg_digits:
        .byte 3F, 06, 5B, 4F, 66, 6D, 7D, 07, 7F, 6F, 00

; For each digit place, segments a-g: strip byte and bit mask.
seg_map:
        .byte 07,02, 07,01, 06,10, 06,08, 06,04, 06,01, 06,02     ; place 0
        .byte 08,08, 08,04, 08,02, 08,01, 07,10, 07,04, 07,08     ; place 1
        .byte 0A,01, 09,10, 09,08, 09,04, 09,02, 08,10, 09,01     ; place 2
        .byte 0B,08, 0B,04, 0B,02, 0B,01, 0A,10, 0A,04, 0A,08     ; place 3
        .even

; ---------------------------------------------------------------------------------------------
; HALT-mode monitor and trap handlers (monitor.s).

        .include "monitor.s"

; ---------------------------------------------------------------------------------------------
; The calculator: reading and evaluating a line (calc.s), decimal arithmetic (decimal.s).

        .include "calc.s"
        .include "decimal.s"

; ---------------------------------------------------------------------------------------------
; Texts, 12 characters each (one per cell).

banner_text:    .ascii "PV-27 CALC  "
halt_text:      .ascii "HALT        "
trap_text_04:   .ascii "TRAP 4      "
trap_text_10:   .ascii "TRAP 10     "
trap_text_14:   .ascii "TRAP 14     "
trap_text_20:   .ascii "TRAP 20     "
trap_text_24:   .ascii "TRAP 24     "
trap_text_30:   .ascii "TRAP 30     "
trap_text_34:   .ascii "TRAP 34     "
hex_chars:      .ascii "0123456789ABCDEF"
text_syntax:    .ascii "SYNTAX      "
text_div0:      .ascii "DIV BY 0    "
text_overflow:  .ascii "OVERFLOW    "
text_not_integer: .ascii "NOT INTEGER "

; Keys that, first after a result, go on from it.
key_operators:  .byte 2B, 2D, 2A, 2F, 5E, 25, 00        ; + - * / ^ %
        .even

; ---------------------------------------------------------------------------------------------
; Keyboard tables, indexed by key number (the comments count in decimal).

; Port pattern of each key, as the keyboard matrix wires it. Entry 0 is "no key".
key_patterns:
        .word 0000, 0006, 000A, 0012, 0014, 000C, 0820, 0420, 0220, 1400     ; 0-9
        .word 0C00, 1020, 1040, 0120, 00A0, 0060, 0840, 0440, 0240, 0140     ; 10-19
        .word 00C0, 1080, 0880, 0480, 0280, 0180, 0009, 1100, 0900, 0500     ; 20-29
        .word 0300, 0005, 0018, 1200, 0A00, 1800, 0404, 0402, 0408, 0011     ; 30-39
        .word 0410, 0024, 0022, 0028, 0021, 0030, 0044, 0042, 0048, 0041     ; 40-49
        .word 0050, 0084, 0082, 0088, 0081, 0090, 0104, 0102, 0108, 0101     ; 50-59
        .word 0110, 0204, 0202, 0208, 0201, 0210, 0804, 0802, 0808, 0801     ; 60-69
        .word 0810, 1004, 1002, 1008, 1001, 1010, 0401, 0003, 1570, 15B0     ; 70-79
        .word 11E2, 11F0                                                     ; 80-81

; First meaning: a character (code page 1251) or, below 20, a command of cmd_table.
key_main:
        .byte 00, 11, 12, 0C, 01, 02, 13, 14, 0D, 0F     ; 0-9
        .byte 10, 0A, 05, 04, 40, 25, 37, 38, 39, 2F     ; 10-19
        .byte 0B, 34, 35, 36, 2A, 09, 31, 32, 33, 2D     ; 20-29
        .byte 5E, 30, 2E, 3D, 2B, 0E, 06, 15, 08, 03     ; 30-39
        .byte 07, 0C0,0C1,0C2,0C3,0C4,0C5,0A8,0C6,0C7    ; 40-49
        .byte 0C8,0C9,0CA,0CB,0CC,0CD,0CE,0CF,0D0,0D1    ; 50-59
        .byte 0D2,0D3,0D4,0D5,0D6,0D7,0D8,0D9,0DB,0DC    ; 60-69
        .byte 0DD,0DE,0DF,20, 0A, 09, 00, 00, 00, 00     ; 70-79
        .byte 00, 00                                     ; 80-81

; Second meaning of the letter keys that carry punctuation (and of PE, the hard sign).
key_alt:
        .byte 00, 00, 00, 00, 00, 00, 00, 00, 00, 00     ; 0-9
        .byte 00, 00, 00, 00, 00, 00, 00, 00, 00, 00     ; 10-19
        .byte 00, 00, 00, 00, 00, 00, 00, 00, 00, 00     ; 20-29
        .byte 00, 00, 00, 00, 00, 00, 00, 00, 00, 00     ; 30-39
        .byte 00, 28, 29, 3A, 2C, 27, 00, 00, 21, 22     ; 40-49
        .byte 00, 24, 00, 3B, 3C, 3E, 3F, 0DA,00, 00     ; 50-59
        .byte 00, 00, 00, 00, 00, 00, 00, 00, 00, 00     ; 60-69
        .byte 00, 00, 00, 00, 00, 00, 00, 00, 00, 00     ; 70-79
        .byte 00, 00                                     ; 80-81
        .even

; ---------------------------------------------------------------------------------------------
; Font (font.s).

        .include "font.s"

; ---------------------------------------------------------------------------------------------
; RAM. Nothing below is part of the ROM image: these lines only give the RAM places names.

        .org 2000
marker_lo:      .blkw 1         ; 2000 "PV": what follows is valid
marker_hi:      .blkw 1         ; 2002 "27"
line_len:       .blkw 1         ; 2004 characters in the line, 0-64
cursor_pos:     .blkw 1         ; 2006 0 .. line_len
hist_count:     .blkw 1         ; 2008 entered lines kept, 0-8
hist_head:      .blkw 1         ; 200A slot of the newest, 0-7
insert_mode:    .blkw 1         ; 200C 0 overwrite, 1 insert
prog_mode:      .blkw 1         ; 200E 0 RUN, 1 PRG
angle_unit:     .blkw 1         ; 2010 0 DEG, 1 RAD, 2 GRA
ans_set:        .blkw 1         ; 2012 1: ans_num holds a result
hist_lens:      .blkw 8         ; 2014 length of each slot's line
ans_num:        .blkw 6         ; 2024 the last result (a number as decimal.s keeps it)
kept_end:                       ; 2030

        .org 2030
vol_start:                      ; 2030 from here to vol_end cleared at every start
view_start:     .blkw 1         ; position of the line in cell 0
banner_up:      .blkw 1         ; the greeting shows until the next key
idle_count:     .blkw 1         ; polls left until the clock stops
shift_used:     .blkw 1         ; the held key took the shift
shift_lit:      .blkw 1         ; the SHIFT indicator is lit
last_key:       .blkw 1         ; number of the last key
cursor_shadow:  .blkw 1         ; cursor byte as shown
hist_pos:       .blkw 1         ; age of the entry shown, FFFF for the new line
error_lit:      .blkw 1         ; E: the last key could not be done
stop_pending:   .blkw 1         ; STOP was pressed: stop the clock when it is up
held_pattern:   .blkw 1         ; keyboard port as last seen
strip:          .blkb 0C        ; upper strip bytes as shown (display bytes 00, 08, .. 58)
screen:         .blkb 0C        ; characters as shown in the 12 cells
result_up:      .blkw 1         ; 205E the result of the line shows
error_up:       .blkw 1         ; 2060 an error message shows
error_pos:      .blkw 1         ; 2062 where the cursor goes back to after it
error_msg:      .blkw 1         ; 2064 its text
panel_up:       .blkw 1         ; 2066 a greeting, message or result shows instead of the line
vol_end:                        ; 2068

        .org 2070
shift_byte:     .blkb 1         ; bit 0: second meaning of the next letter key

        .org 2080
line_buf:       .blkb 40        ; 2080 the line being edited
view_text:      .blkb 0C        ; 20C0 the 12 characters the line editor wants to show
msg_buf:        .blkb 0C        ; 20CC a message being built
result_text:    .blkb 0C        ; 20D8 the result as shown

        .org 2100
hist_buf:       .blkb 200       ; 2100 8 slots of 64 bytes

; The calculator's working numbers and variables, valid only while a line is evaluated or
; written (2300-23FF); the stack lies above them.
        .org 2300
num_acc:        .blkw 6         ; the left operand and the result
num_opd:        .blkw 6         ; the right operand
pow_base:       .blkw 12        ; x, x^2 and x^3 while a power is raised
work:           .blkw 0A        ; limbs of a result before rounding
work_pad:       .blkw 6         ; always 0: what lies below work's last limb
vwork:          .blkw 0A        ; the other addend, shifted
uwork:          .blkw 0B        ; the dividend and its remainders
dv:             .blkw 4         ; the divisor, scaled
digs:           .blkb 14        ; digits of a number being read or written
rdig:           .blkb 14        ; the same rounded
fmt_text:       .blkb 18        ; a number written out
res_sign:       .blkw 1
res_exp:        .blkw 1
loop_n:         .blkw 1
add_divisor:    .blkw 1         ; 10^digits an addend moves down within its limbs
add_factor:     .blkw 1         ; 10^(4 - those digits)
div_up:         .blkw 1         ; the dividend limb of the quotient limb being found
div_qp:         .blkw 1         ; where that quotient limb goes
div_u2:         .blkw 1
pow_n:          .blkw 1
pow_bits:       .blkw 1
pow_odd:        .blkw 1
pow_wide:       .blkw 1         ; 1 while x^n is raised for x^-n: the range is 1E-100..1E99
scan:           .blkw 1         ; the next character of the line
scan_end:       .blkw 1
eval_sp:        .blkw 1         ; the stack as calc_line started
op_pos:         .blkw 1         ; the character an error is blamed on
pct_flag:       .blkw 1         ; the last product was a single percentage
fmt_places:     .blkw 1
fmt_mant:       .blkw 1
fmt_exp0:       .blkw 1
fmt_exp:        .blkw 1
fmt_n:          .blkw 1
fmt_len:        .blkw 1
calc_end:                       ; below 2400

; font.s - the 5 x 7 font of the demo firmware
;
; demo.s includes this file after its keyboard tables; the address "font" is also in the vector
; area at 0020 so that tools and tests find the glyphs. The numbers are hexadecimal (.radix 16 of
; demo.s).

; ---------------------------------------------------------------------------------------------
; Font: seven bytes a glyph, rows top to bottom, bit 0 the leftmost dot. Order as in
; glyph_address: 20-7E, C0-DF, A8, then the box for any other code.

font:
        .byte 00,00,00,00,00,00,00 ; 20 space
        .byte 04,04,04,04,04,00,04 ; 21 !
        .byte 0A,0A,0A,00,00,00,00 ; 22 quotation mark
        .byte 0A,0A,1F,0A,1F,0A,0A ; 23 #
        .byte 04,1E,05,0E,14,0F,04 ; 24 $
        .byte 03,13,08,04,02,19,18 ; 25 %
        .byte 06,09,05,02,15,09,16 ; 26 &
        .byte 04,04,02,00,00,00,00 ; 27 apostrophe
        .byte 08,04,02,02,02,04,08 ; 28 (
        .byte 02,04,08,08,08,04,02 ; 29 )
        .byte 00,04,15,0E,15,04,00 ; 2A *
        .byte 00,04,04,1F,04,04,00 ; 2B +
        .byte 00,00,00,00,06,04,02 ; 2C ,
        .byte 00,00,00,1F,00,00,00 ; 2D -
        .byte 00,00,00,00,00,06,06 ; 2E .
        .byte 00,10,08,04,02,01,00 ; 2F /
        .byte 0E,11,19,15,13,11,0E ; 30 0
        .byte 04,06,04,04,04,04,0E ; 31 1
        .byte 0E,11,10,08,04,02,1F ; 32 2
        .byte 1F,08,04,08,10,11,0E ; 33 3
        .byte 08,0C,0A,09,1F,08,08 ; 34 4
        .byte 1F,01,0F,10,10,11,0E ; 35 5
        .byte 0C,02,01,0F,11,11,0E ; 36 6
        .byte 1F,10,08,04,02,02,02 ; 37 7
        .byte 0E,11,11,0E,11,11,0E ; 38 8
        .byte 0E,11,11,1E,10,08,06 ; 39 9
        .byte 00,06,06,00,06,06,00 ; 3A :
        .byte 00,06,06,00,06,04,02 ; 3B semicolon
        .byte 08,04,02,01,02,04,08 ; 3C <
        .byte 00,00,1F,00,1F,00,00 ; 3D =
        .byte 02,04,08,10,08,04,02 ; 3E >
        .byte 0E,11,10,08,04,00,04 ; 3F ?
        .byte 0E,11,10,16,15,15,0E ; 40 @
        .byte 0E,11,11,1F,11,11,11 ; 41 A
        .byte 0F,11,11,0F,11,11,0F ; 42 B
        .byte 0E,11,01,01,01,11,0E ; 43 C
        .byte 07,09,11,11,11,09,07 ; 44 D
        .byte 1F,01,01,0F,01,01,1F ; 45 E
        .byte 1F,01,01,0F,01,01,01 ; 46 F
        .byte 0E,11,01,1D,11,11,1E ; 47 G
        .byte 11,11,11,1F,11,11,11 ; 48 H
        .byte 0E,04,04,04,04,04,0E ; 49 I
        .byte 1C,08,08,08,08,09,06 ; 4A J
        .byte 11,09,05,03,05,09,11 ; 4B K
        .byte 01,01,01,01,01,01,1F ; 4C L
        .byte 11,1B,15,15,11,11,11 ; 4D M
        .byte 11,11,13,15,19,11,11 ; 4E N
        .byte 0E,11,11,11,11,11,0E ; 4F O
        .byte 0F,11,11,0F,01,01,01 ; 50 P
        .byte 0E,11,11,11,15,09,16 ; 51 Q
        .byte 0F,11,11,0F,05,09,11 ; 52 R
        .byte 1E,01,01,0E,10,10,0F ; 53 S
        .byte 1F,04,04,04,04,04,04 ; 54 T
        .byte 11,11,11,11,11,11,0E ; 55 U
        .byte 11,11,11,11,11,0A,04 ; 56 V
        .byte 11,11,11,15,15,15,0A ; 57 W
        .byte 11,11,0A,04,0A,11,11 ; 58 X
        .byte 11,11,0A,04,04,04,04 ; 59 Y
        .byte 1F,10,08,04,02,01,1F ; 5A Z
        .byte 0E,02,02,02,02,02,0E ; 5B [
        .byte 00,01,02,04,08,10,00 ; 5C backslash
        .byte 0E,08,08,08,08,08,0E ; 5D ]
        .byte 04,0A,11,00,00,00,00 ; 5E ^
        .byte 00,00,00,00,00,00,1F ; 5F _
        .byte 02,04,08,00,00,00,00 ; 60 `
        .byte 00,00,0E,10,1E,11,1E ; 61 a
        .byte 01,01,0D,13,11,11,0F ; 62 b
        .byte 00,00,0E,01,01,11,0E ; 63 c
        .byte 10,10,16,19,11,11,1E ; 64 d
        .byte 00,00,0E,11,1F,01,0E ; 65 e
        .byte 0C,12,02,07,02,02,02 ; 66 f
        .byte 00,1E,11,11,1E,10,0E ; 67 g
        .byte 01,01,0D,13,11,11,11 ; 68 h
        .byte 04,00,06,04,04,04,0E ; 69 i
        .byte 08,00,0C,08,08,09,06 ; 6A j
        .byte 01,01,09,05,03,05,09 ; 6B k
        .byte 06,04,04,04,04,04,0E ; 6C l
        .byte 00,00,0B,15,15,11,11 ; 6D m
        .byte 00,00,0D,13,11,11,11 ; 6E n
        .byte 00,00,0E,11,11,11,0E ; 6F o
        .byte 00,00,0F,11,0F,01,01 ; 70 p
        .byte 00,00,16,19,1E,10,10 ; 71 q
        .byte 00,00,0D,13,01,01,01 ; 72 r
        .byte 00,00,0E,01,0E,10,0F ; 73 s
        .byte 02,02,07,02,02,12,0C ; 74 t
        .byte 00,00,11,11,11,19,16 ; 75 u
        .byte 00,00,11,11,11,0A,04 ; 76 v
        .byte 00,00,11,11,15,15,0A ; 77 w
        .byte 00,00,11,0A,04,0A,11 ; 78 x
        .byte 00,00,11,11,1E,10,0E ; 79 y
        .byte 00,00,1F,08,04,02,1F ; 7A z
        .byte 08,04,04,02,04,04,08 ; 7B {
        .byte 04,04,04,04,04,04,04 ; 7C |
        .byte 02,04,04,08,04,04,02 ; 7D }
        .byte 00,00,02,15,08,00,00 ; 7E ~
        .byte 0E,11,11,1F,11,11,11 ; C0 Cyrillic A
        .byte 1F,01,01,0F,11,11,0F ; C1 Cyrillic BE
        .byte 0F,11,11,0F,11,11,0F ; C2 Cyrillic VE
        .byte 1F,01,01,01,01,01,01 ; C3 Cyrillic GHE
        .byte 0E,0A,0A,0A,0A,1F,11 ; C4 Cyrillic DE
        .byte 1F,01,01,0F,01,01,1F ; C5 Cyrillic IE
        .byte 15,15,0E,04,0E,15,15 ; C6 Cyrillic ZHE
        .byte 0E,11,10,0C,10,11,0E ; C7 Cyrillic ZE
        .byte 11,11,19,15,13,11,11 ; C8 Cyrillic I
        .byte 0A,04,11,19,15,13,11 ; C9 Cyrillic SHORT I
        .byte 11,09,05,03,05,09,11 ; CA Cyrillic KA
        .byte 1C,12,12,12,12,12,11 ; CB Cyrillic EL
        .byte 11,1B,15,15,11,11,11 ; CC Cyrillic EM
        .byte 11,11,11,1F,11,11,11 ; CD Cyrillic EN
        .byte 0E,11,11,11,11,11,0E ; CE Cyrillic O
        .byte 1F,11,11,11,11,11,11 ; CF Cyrillic PE
        .byte 0F,11,11,0F,01,01,01 ; D0 Cyrillic ER
        .byte 0E,11,01,01,01,11,0E ; D1 Cyrillic ES
        .byte 1F,04,04,04,04,04,04 ; D2 Cyrillic TE
        .byte 11,11,11,1E,10,11,0E ; D3 Cyrillic U
        .byte 04,0E,15,15,15,0E,04 ; D4 Cyrillic EF
        .byte 11,11,0A,04,0A,11,11 ; D5 Cyrillic HA
        .byte 09,09,09,09,09,1F,10 ; D6 Cyrillic TSE
        .byte 11,11,11,1E,10,10,10 ; D7 Cyrillic CHE
        .byte 15,15,15,15,15,15,1F ; D8 Cyrillic SHA
        .byte 15,15,15,15,15,1F,10 ; D9 Cyrillic SHCHA
        .byte 03,02,02,0E,12,12,0E ; DA Cyrillic HARD SIGN
        .byte 11,11,11,13,15,15,13 ; DB Cyrillic YERU
        .byte 01,01,01,0F,11,11,0F ; DC Cyrillic SOFT SIGN
        .byte 0E,11,10,1C,10,11,0E ; DD Cyrillic E
        .byte 09,15,15,17,15,15,09 ; DE Cyrillic YU
        .byte 1E,11,11,1E,14,12,11 ; DF Cyrillic YA
        .byte 0A,00,1F,01,0F,01,1F ; A8 Cyrillic YO
        .byte 1F,11,11,11,11,11,1F ; -- any other code: a box

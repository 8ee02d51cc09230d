// The decoding of an instruction word into its instruction, through three constant tables: the
// definition of decoding. Each row holds 8 slots; the comment gives the first index of the row in
// hex and the first opcode it covers in octal. Every unassigned encoding is Reserved.
//
// The processor's step does not walk these tables: the derived dispatch (Dispatch.h), computed from
// them when the program is built, holds the instruction of every word.
#pragma once

#include "Exec.h"

namespace decode {

// The enumerators by their own names, so that the tables read as a picture of the opcode map.
using enum Op;

// Index: Opcode bits 15-8.
// clang-format off
inline constexpr Op HighByteTable[256] = {
    /* 0x00 000000 */ LowByte,  TakeBranch, Bne,           Beq,      Bge,      Blt,      Bgt,      Ble,
    /* 0x08 004000 */ Jsr,      Jsr,        Group0A,       Group0B,  Group0C,  Group0D,  Reserved, Reserved,
    /* 0x10 010000 */ Mov,      Mov,        Mov,           Mov,      Mov,      Mov,      Mov,      Mov,
    /* 0x18 014000 */ Mov,      Mov,        Mov,           Mov,      Mov,      Mov,      Mov,      Mov,
    /* 0x20 020000 */ Cmp,      Cmp,        Cmp,           Cmp,      Cmp,      Cmp,      Cmp,      Cmp,
    /* 0x28 024000 */ Cmp,      Cmp,        Cmp,           Cmp,      Cmp,      Cmp,      Cmp,      Cmp,
    /* 0x30 030000 */ Bit,      Bit,        Bit,           Bit,      Bit,      Bit,      Bit,      Bit,
    /* 0x38 034000 */ Bit,      Bit,        Bit,           Bit,      Bit,      Bit,      Bit,      Bit,
    /* 0x40 040000 */ Bic,      Bic,        Bic,           Bic,      Bic,      Bic,      Bic,      Bic,
    /* 0x48 044000 */ Bic,      Bic,        Bic,           Bic,      Bic,      Bic,      Bic,      Bic,
    /* 0x50 050000 */ Bis,      Bis,        Bis,           Bis,      Bis,      Bis,      Bis,      Bis,
    /* 0x58 054000 */ Bis,      Bis,        Bis,           Bis,      Bis,      Bis,      Bis,      Bis,
    /* 0x60 060000 */ Add,      Add,        Add,           Add,      Add,      Add,      Add,      Add,
    /* 0x68 064000 */ Add,      Add,        Add,           Add,      Add,      Add,      Add,      Add,
    /* 0x70 070000 */ Mul,      Mul,        Div,           Div,      Ash,      Ash,      Ashc,     Ashc,
    /* 0x78 074000 */ Xor,      Xor,        FloatingPoint, Reserved, Reserved, Reserved, Sob,      Sob,
    /* 0x80 100000 */ Bpl,      Bmi,        Bhi,           Blos,     Bvc,      Bvs,      Bcc,      Bcs,
    /* 0x88 104000 */ Emt,      Trap,       Group8A,       Group8B,  Group8C,  Group8D,  Reserved, Reserved,
    /* 0x90 110000 */ Movb,     Movb,       Movb,          Movb,     Movb,     Movb,     Movb,     Movb,
    /* 0x98 114000 */ Movb,     Movb,       Movb,          Movb,     Movb,     Movb,     Movb,     Movb,
    /* 0xA0 120000 */ Cmpb,     Cmpb,       Cmpb,          Cmpb,     Cmpb,     Cmpb,     Cmpb,     Cmpb,
    /* 0xA8 124000 */ Cmpb,     Cmpb,       Cmpb,          Cmpb,     Cmpb,     Cmpb,     Cmpb,     Cmpb,
    /* 0xB0 130000 */ Bitb,     Bitb,       Bitb,          Bitb,     Bitb,     Bitb,     Bitb,     Bitb,
    /* 0xB8 134000 */ Bitb,     Bitb,       Bitb,          Bitb,     Bitb,     Bitb,     Bitb,     Bitb,
    /* 0xC0 140000 */ Bicb,     Bicb,       Bicb,          Bicb,     Bicb,     Bicb,     Bicb,     Bicb,
    /* 0xC8 144000 */ Bicb,     Bicb,       Bicb,          Bicb,     Bicb,     Bicb,     Bicb,     Bicb,
    /* 0xD0 150000 */ Bisb,     Bisb,       Bisb,          Bisb,     Bisb,     Bisb,     Bisb,     Bisb,
    /* 0xD8 154000 */ Bisb,     Bisb,       Bisb,          Bisb,     Bisb,     Bisb,     Bisb,     Bisb,
    /* 0xE0 160000 */ Sub,      Sub,        Sub,           Sub,      Sub,      Sub,      Sub,      Sub,
    /* 0xE8 164000 */ Sub,      Sub,        Sub,           Sub,      Sub,      Sub,      Sub,      Sub,
    /* 0xF0 170000 */ Reserved, Reserved,   Reserved,      Reserved, Reserved, Reserved, Reserved, Reserved,
    /* 0xF8 174000 */ Reserved, Reserved,   Reserved,      Reserved, Reserved, Reserved, Reserved, Reserved,
};
// clang-format on

// Index: Opcode bits 7-0, for the words 0x0000-0x00FF.
// clang-format off
inline constexpr Op LowByteTable[256] = {
    /* 0x00 000000 */ Halt,     Wait,     Rti,      Bpt,      Iot,             ResetInstruction, Rtt,             Reserved,
    /* 0x08 000010 */ Go,       Go,       Go,       Go,       StepInstruction, StepInstruction,  StepInstruction, StepInstruction,
    /* 0x10 000020 */ Rsel,     Mfus,     Rcpc,     Rcpc,     Rcps,            Rcps,             Rcps,            Rcps,
    /* 0x18 000030 */ Rsel,     Mtus,     Wcpc,     Wcpc,     Wcps,            Wcps,             Wcps,            Wcps,
    /* 0x20 000040 */ Reserved, Reserved, Reserved, Reserved, Reserved,        Reserved,         Reserved,        Reserved,
    /* 0x28 000050 */ Reserved, Reserved, Reserved, Reserved, Reserved,        Reserved,         Reserved,        Reserved,
    /* 0x30 000060 */ Reserved, Reserved, Reserved, Reserved, Reserved,        Reserved,         Reserved,        Reserved,
    /* 0x38 000070 */ Reserved, Reserved, Reserved, Reserved, Reserved,        Reserved,         Reserved,        Reserved,
    /* 0x40 000100 */ Jmp,      Jmp,      Jmp,      Jmp,      Jmp,             Jmp,              Jmp,             Jmp,
    /* 0x48 000110 */ Jmp,      Jmp,      Jmp,      Jmp,      Jmp,             Jmp,              Jmp,             Jmp,
    /* 0x50 000120 */ Jmp,      Jmp,      Jmp,      Jmp,      Jmp,             Jmp,              Jmp,             Jmp,
    /* 0x58 000130 */ Jmp,      Jmp,      Jmp,      Jmp,      Jmp,             Jmp,              Jmp,             Jmp,
    /* 0x60 000140 */ Jmp,      Jmp,      Jmp,      Jmp,      Jmp,             Jmp,              Jmp,             Jmp,
    /* 0x68 000150 */ Jmp,      Jmp,      Jmp,      Jmp,      Jmp,             Jmp,              Jmp,             Jmp,
    /* 0x70 000160 */ Jmp,      Jmp,      Jmp,      Jmp,      Jmp,             Jmp,              Jmp,             Jmp,
    /* 0x78 000170 */ Jmp,      Jmp,      Jmp,      Jmp,      Jmp,             Jmp,              Jmp,             Jmp,
    /* 0x80 000200 */ Rts,      Rts,      Rts,      Rts,      Rts,             Rts,              Rts,             Rts,
    /* 0x88 000210 */ Reserved, Reserved, Reserved, Reserved, Reserved,        Reserved,         Reserved,        Reserved,
    /* 0x90 000220 */ Reserved, Reserved, Reserved, Reserved, Reserved,        Reserved,         Reserved,        Reserved,
    /* 0x98 000230 */ Reserved, Reserved, Reserved, Reserved, Reserved,        Reserved,         Reserved,        Reserved,
    /* 0xA0 000240 */ ClearCc,  ClearCc,  ClearCc,  ClearCc,  ClearCc,         ClearCc,          ClearCc,         ClearCc,
    /* 0xA8 000250 */ ClearCc,  ClearCc,  ClearCc,  ClearCc,  ClearCc,         ClearCc,          ClearCc,         ClearCc,
    /* 0xB0 000260 */ SetCc,    SetCc,    SetCc,    SetCc,    SetCc,           SetCc,            SetCc,           SetCc,
    /* 0xB8 000270 */ SetCc,    SetCc,    SetCc,    SetCc,    SetCc,           SetCc,            SetCc,           SetCc,
    /* 0xC0 000300 */ Swab,     Swab,     Swab,     Swab,     Swab,            Swab,             Swab,            Swab,
    /* 0xC8 000310 */ Swab,     Swab,     Swab,     Swab,     Swab,            Swab,             Swab,            Swab,
    /* 0xD0 000320 */ Swab,     Swab,     Swab,     Swab,     Swab,            Swab,             Swab,            Swab,
    /* 0xD8 000330 */ Swab,     Swab,     Swab,     Swab,     Swab,            Swab,             Swab,            Swab,
    /* 0xE0 000340 */ Swab,     Swab,     Swab,     Swab,     Swab,            Swab,             Swab,            Swab,
    /* 0xE8 000350 */ Swab,     Swab,     Swab,     Swab,     Swab,            Swab,             Swab,            Swab,
    /* 0xF0 000360 */ Swab,     Swab,     Swab,     Swab,     Swab,            Swab,             Swab,            Swab,
    /* 0xF8 000370 */ Swab,     Swab,     Swab,     Swab,     Swab,            Swab,             Swab,            Swab,
};
// clang-format on

// Index: group (high byte 0x0A, 0x0B, 0x0C, 0x0D, 0x8A, 0x8B, 0x8C, 0x8D), then Opcode bits 7-6.
// The reserved slots of 0x0D and 0x8D are the MFPI/MTPI and MFPD/MTPD encodings.
// clang-format off
inline constexpr Op GroupTable[8][4] = {
    /* 0x0A 0050xx */ {Clr,  Com,      Inc,      Dec},
    /* 0x0B 0054xx */ {Neg,  Adc,      Sbc,      Tst},
    /* 0x0C 0060xx */ {Ror,  Rol,      Asr,      Asl},
    /* 0x0D 0064xx */ {Mark, Reserved, Reserved, Sxt},
    /* 0x8A 1050xx */ {Clrb, Comb,     Incb,     Decb},
    /* 0x8B 1054xx */ {Negb, Adcb,     Sbcb,     Tstb},
    /* 0x8C 1060xx */ {Rorb, Rolb,     Asrb,     Aslb},
    /* 0x8D 1064xx */ {Mtps, Reserved, Reserved, Mfps},
};
// clang-format on

} // namespace decode

using decode::GroupTable;
using decode::HighByteTable;
using decode::LowByteTable;

// The instruction of a word, through the second-level tables where the first one says so.
constexpr Op DecodeWord(uint16_t word)
{
    const Op first = HighByteTable[word >> 8];
    if (first == Op::LowByte)
        return LowByteTable[word & 0xFF];
    if (first >= Op::Group0A)
        return GroupTable[unsigned(first) - unsigned(Op::Group0A)][(word >> 6) & 3];
    return first;
}

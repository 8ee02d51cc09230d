// The processor's working state while instructions run: PC, PSW and the instruction word as plain
// values, and R0-R6 in an array of their own. The run (Interpreter.cpp) copies the machine's
// registers (Def.h) in when it starts and back when it ends, so that the compiler keeps this state in
// host registers from one instruction to the next; nothing that is not inlined into the run may take
// its address. The last effective address and the size mask, which instructions only write, go
// straight to the machine's own variables and leave the host registers to the rest.
#pragma once

#include "Bus.h"

struct Core {
    uint16_t pc = 0;
    // PSW with its condition codes kept as the instruction that set them left its values, since the
    // instructions after it mostly overwrite them unread. bits holds every other bit (its low four
    // are not looked at). nz holds N and Z: N is its sign, Z is set when its low 31 bits are 0, so a
    // result sign-extended to 32 bits is such a value. C and V are as an addition cvR = cvA + cvB
    // leaves them: C is bit 16 of cvR, V is bit 15 of (cvA ^ cvR) & (cvB ^ cvR). A subtraction
    // stores the complement of what it subtracts as cvB, a byte operation its bytes moved up to bits
    // 8-15, and an instruction that sets C and V outright the two bits in cvR with cvA = cvB = 0.
    uint16_t bits = 0;
    int32_t nz = 1;
    uint32_t cvA = 0;
    uint32_t cvB = 0;
    uint32_t cvR = 0;
    uint16_t opcode = 0;
    static constexpr uint16_t& ea = EffectiveAddress;
    static constexpr uint16_t& mask = SizeMask; // 0xFFFE word, 0xFFFF byte
    // The size mask an instruction works with. Every fetch leaves the word's (Interpreter.cpp), so
    // only an instruction of bytes needs to store it.
    [[gnu::always_inline]] static void UseMask(uint16_t m)
    {
        if (m != 0xFFFE)
            mask = m;
    }
    uint16_t ramTop = 0; // RamTop, which no instruction changes
    // The reads that reach Memory straight, IoEnd..RamTop, and the writes, RomEnd..RamTop, as one
    // unsigned comparison each: address - start <= span.
    uint16_t readSpan = 0;
    uint16_t writeSpan = 0;
    uint16_t* r = nullptr; // R0-R6; R7 is pc
    // Set by a write that reaches anything but the RAM: the control register may have stopped the
    // clock or changed its speed, which the run then looks at before the next step.
    bool ioWritten = false;

    [[gnu::always_inline]] bool N() const { return nz < 0; }
    [[gnu::always_inline]] bool Z() const { return (uint32_t(nz) << 1) == 0; }
    [[gnu::always_inline]] bool C() const { return (cvR >> 16) & 1; }
    [[gnu::always_inline]] bool V() const { return ((cvA ^ cvR) & (cvB ^ cvR) & 0x8000) != 0; }
    [[gnu::always_inline]] void SetCV(bool c, bool v)
    {
        cvA = cvB = 0;
        cvR = (uint32_t(c) << 16) | (uint32_t(v) << 15);
    }
    // V set to v, C as it was.
    [[gnu::always_inline]] void SetV(bool v)
    {
        cvA = cvB = 0;
        cvR = (cvR & 0x10000) | (uint32_t(v) << 15);
    }
    // V cleared, C as it was: with bit 15 of cvA and cvR clear, V reads 0 whatever cvB holds.
    [[gnu::always_inline]] void ClearV()
    {
        cvA = 0;
        cvR &= 0x10000;
    }
    [[gnu::always_inline]] uint16_t Psw() const
    {
        return uint16_t((bits & 0xFFF0) | (N() ? FlagN : 0) | (Z() ? FlagZ : 0) | (V() ? FlagV : 0) |
                        (C() ? FlagC : 0));
    }
    [[gnu::always_inline]] void SetPsw(uint16_t v)
    {
        bits = v;
        nz = (v & FlagN) ? ((v & FlagZ) ? INT32_MIN : -1) : ((v & FlagZ) ? 0 : 1);
        SetCV(v & FlagC, v & FlagV);
    }

    // A register by a number known only at run time; PC is not in the array.
    [[gnu::always_inline]] uint16_t Reg(unsigned n) const { return n == 7 ? pc : r[n]; }
    [[gnu::always_inline]] void SetReg(unsigned n, uint16_t v)
    {
        if (n == 7)
            pc = v;
        else
            r[n] = v;
    }

    // The bus (Bus.h) with RamTop in hand. The ROM image below the I/O registers, which programs
    // seldom read, takes the way out of line.
    [[gnu::always_inline]] Cell Read(uint16_t a) const
    {
        if (uint16_t(a - IoEnd) <= readSpan)
            return Cell{Memory + a};
        return ReadOtherLocation(a);
    }
    [[gnu::always_inline]] Cell Write(uint16_t a)
    {
        if (uint16_t(a - RomEnd) <= writeSpan)
            return Cell{Memory + a};
        ioWritten = true;
        return WriteOtherLocation(a);
    }
    // A word read that leaves its address in ea, as every access of the bus does.
    [[gnu::always_inline]] uint16_t ReadWord(uint16_t a)
    {
        ea = a;
        return Read(a).Word();
    }

    void SetRamTop(uint16_t top)
    {
        ramTop = top;
        readSpan = uint16_t(top - IoEnd);
        writeSpan = uint16_t(top - RomEnd);
    }

    // Copies the machine's processor state in, and back out; regs holds R0-R6 meanwhile.
    void Load(uint16_t* regs)
    {
        r = regs;
        for (unsigned n = 0; n < 7; ++n)
            r[n] = RegisterCell(n).Word();
        pc = PC.Word();
        SetPsw(PSW);
        opcode = Opcode;
        SetRamTop(RamTop);
    }
    void Store() const
    {
        for (unsigned n = 0; n < 7; ++n)
            RegisterCell(n).SetWord(r[n]);
        PC.SetWord(pc);
        PSW = Psw();
        Opcode = opcode;
    }
};

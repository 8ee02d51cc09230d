// The processor's working state while instructions run: PC, PSW and the instruction word as plain
// values, and R0-R6 in an array of their own. The run (Interpreter.cpp) copies the machine's
// registers (Def.h) in when it starts and back when it ends, so that the compiler keeps this state
// in host registers from one instruction to the next; nothing that is not inlined into the run may
// take its address. The last effective address and the size mask, which instructions only write, go
// straight to the machine's own variables (EffectiveAddress, SizeMask) and leave the host registers
// to the rest.
#pragma once

#include "Bus.h"

struct Core {
    uint16_t pc = 0;
    // PSW with N and Z kept apart: bits holds every other bit (its N and Z are not looked at) and nz
    // holds N and Z as a value: N is its sign, Z is set when its low 31 bits are 0. A result
    // sign-extended to 32 bits is such a value, so an instruction stores its result rather than
    // computing N and Z, which the instructions after it mostly overwrite unread.
    uint16_t bits = 0;
    int32_t nz = 1;
    uint16_t opcode = 0;
    // The size mask an instruction works with (SizeMask, Def.h). Every fetch leaves the word's
    // (Interpreter.cpp), so only an instruction of bytes needs to store it.
    [[gnu::always_inline]] static void UseMask(uint16_t m)
    {
        if (m != WordSizeMask)
            SizeMask = m;
    }
    // The reads that reach Memory straight, IoEnd..RamTop, and the writes, RomEnd..RamTop, as one
    // unsigned comparison each: address - start <= span. No instruction changes RamTop.
    uint16_t readSpan = 0;
    uint16_t writeSpan = 0;
    uint16_t* r = nullptr; // R0-R6; R7 is pc
    // Set by a write that reaches anything but the RAM: the control register may have stopped the
    // clock or changed its speed, which the run then looks at before the next step.
    bool ioWritten = false;

    [[gnu::always_inline]] bool N() const { return nz < 0; }
    [[gnu::always_inline]] bool Z() const { return (uint32_t(nz) << 1) == 0; }
    [[gnu::always_inline]] uint16_t Psw() const
    {
        return uint16_t((bits & ~(FlagN | FlagZ)) | (N() ? FlagN : 0) | (Z() ? FlagZ : 0));
    }
    [[gnu::always_inline]] void SetPsw(uint16_t v)
    {
        bits = v;
        nz = (v & FlagN) ? ((v & FlagZ) ? INT32_MIN : -1) : ((v & FlagZ) ? 0 : 1);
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

    // The bus (Bus.h) by the spans. The ROM image below the I/O registers, which programs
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
    // A word read that leaves its address in EffectiveAddress, as every access of the bus does.
    [[gnu::always_inline]] uint16_t ReadWord(uint16_t a)
    {
        EffectiveAddress = a;
        return Read(a).Word();
    }

    void SetRamTop(uint16_t top)
    {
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

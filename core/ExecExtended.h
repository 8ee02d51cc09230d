// Extended arithmetic: MUL, DIV, ASH, ASHC and XOR on a register or the register pair R (high
// word), R OR 1 (low word), each a template on the operand class D of its operand field
// (Srcdst.h). For an odd R both halves of the pair are the same register, so of two stores the
// second one remains.
//
// The arithmetic is done on 64-bit values: the one quotient that does not fit 32 bits
// (0x80000000 / -1) and every shift count stay within the host's defined behaviour.
#pragma once

#include <algorithm>

#include "ExecAlu.h"

namespace exec {

inline int32_t ReadPair(unsigned r)
{
    return int32_t((uint32_t(RegisterCell(r).Word()) << 16) | RegisterCell(r | 1).Word());
}

// High word into R first, so that an odd R ends up holding the low word.
inline void WritePair(unsigned r, uint32_t value)
{
    RegisterCell(r).SetWord(uint16_t(value >> 16));
    RegisterCell(r | 1).SetWord(uint16_t(value));
}

template <unsigned D>
[[gnu::always_inline]] inline unsigned ReadWordOperand()
{
    SizeMask = WordWidth::SizeMask;
    return SourceOperandOf<D>(DestinationField(), WordWidth::SizeMask).Word();
}

// Shifts value (sign-extended to 64 bits, width 16 or 32) by the count in bits 5-0 (-32 to +31),
// setting C and V in PSW (cleared by the caller). In ExecExtended.cpp.
int64_t ShiftArithmetic(int64_t value, unsigned count, int width);

} // namespace exec

struct MulOp {
    template <unsigned D> static uint16_t Run()
    {
        const int32_t s = int16_t(exec::ReadWordOperand<D>());
        const unsigned r = RegisterField();
        const int32_t p = int16_t(RegisterCell(r).Word()) * s;
        const uint16_t c = (p < -32768 || p > 32767) ? FlagC : 0;
        PSW = uint16_t((PSW & 0xFFF0) | c | (p < 0 ? FlagN : 0) | (p == 0 ? FlagZ : 0));
        exec::WritePair(r, uint32_t(p));
        return 0;
    }
};

struct DivOp {
    template <unsigned D> static uint16_t Run()
    {
        const int64_t d = int16_t(exec::ReadWordOperand<D>());
        PSW &= 0xFFF0;
        if (d == 0) {
            PSW |= FlagV | FlagC;
            return 0;
        }
        const unsigned r = RegisterField();
        const int64_t n = exec::ReadPair(r);
        const int64_t q = n / d;
        const int64_t m = n % d;
        RegisterCell(r | 1).SetWord(uint16_t(m));
        RegisterCell(r).SetWord(uint16_t(q));
        // N and Z describe the whole quotient; clamping keeps its sign for 0x80000000 / -1.
        SetNZ(int32_t(std::clamp<int64_t>(q, INT32_MIN, INT32_MAX)));
        if (q < -32768 || q > 32767)
            PSW |= FlagV;
        return 0;
    }
};

// The register is read before the operand is resolved, so an autoincrement of R by the operand
// field is not seen.
struct AshOp {
    template <unsigned D> static uint16_t Run()
    {
        SizeMask = WordWidth::SizeMask;
        const unsigned r = RegisterField();
        const int64_t value = int16_t(RegisterCell(r).Word());
        const unsigned count = exec::ReadWordOperand<D>() & 0x3F;
        PSW &= 0xFFF0;
        const uint16_t result = uint16_t(exec::ShiftArithmetic(value, count, 16));
        RegisterCell(r).SetWord(result);
        SetNZ(int16_t(result));
        return 0;
    }
};

struct AshcOp {
    template <unsigned D> static uint16_t Run()
    {
        SizeMask = WordWidth::SizeMask;
        const unsigned r = RegisterField();
        const int64_t value = exec::ReadPair(r);
        const unsigned count = exec::ReadWordOperand<D>() & 0x3F;
        PSW &= 0xFFF0;
        const uint32_t result = uint32_t(exec::ShiftArithmetic(value, count, 32));
        exec::WritePair(r, result);
        SetNZ(int32_t(result));
        return 0;
    }
};

// R is read after the destination has been resolved, so an autoincrement of R by the
// destination field is seen.
struct XorOp {
    template <unsigned D> static uint16_t Run()
    {
        SizeMask = WordWidth::SizeMask;
        return ModifyDestination<WordWidth, D>([](unsigned x) {
            const unsigned r = x ^ RegisterCell(RegisterField()).Word();
            SetLogicFlags<WordWidth>(r);
            return r;
        });
    }
};

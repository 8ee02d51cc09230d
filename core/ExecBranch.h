// Branches, JMP and JSR (whose code is a template on the operand class D of the destination field),
// RTS, MARK and SOB, each one definition (Instruction<Op>, Exec.h). None of them changes a
// condition code.
#pragma once

#include "Exec.h"
#include "Vectors.h"

namespace exec {

[[gnu::always_inline]] inline bool Set(const Core& c, uint16_t flag)
{
    return flag == FlagN ? c.N() : flag == FlagZ ? c.Z()
                                                 : (c.bits & flag) != 0;
}
[[gnu::always_inline]] inline bool NXorV(const Core& c) { return c.N() != ((c.bits & FlagV) != 0); }

// The condition of each branch; the compound ones test Z first and otherwise defer to the simple
// branch.
template <Op B>
[[gnu::always_inline]] inline bool Condition(const Core& c)
{
    // clang-format off
    if constexpr (B == Op::TakeBranch) return true;
    else if constexpr (B == Op::Bne) return !Set(c, FlagZ);
    else if constexpr (B == Op::Beq) return Set(c, FlagZ);
    else if constexpr (B == Op::Bge) return !NXorV(c);
    else if constexpr (B == Op::Blt) return NXorV(c);
    else if constexpr (B == Op::Bgt) return !Set(c, FlagZ) && !NXorV(c);
    else if constexpr (B == Op::Ble) return Set(c, FlagZ) || NXorV(c);
    else if constexpr (B == Op::Bpl) return !Set(c, FlagN);
    else if constexpr (B == Op::Bmi) return Set(c, FlagN);
    else if constexpr (B == Op::Bhi) return !Set(c, FlagZ) && !Set(c, FlagC);
    else if constexpr (B == Op::Blos) return Set(c, FlagZ) || Set(c, FlagC);
    else if constexpr (B == Op::Bvc) return !Set(c, FlagV);
    else if constexpr (B == Op::Bvs) return Set(c, FlagV);
    else if constexpr (B == Op::Bcc) return !Set(c, FlagC);
    else { static_assert(B == Op::Bcs); return Set(c, FlagC); }
    // clang-format on
}

} // namespace exec

constexpr bool IsBranch(Op op) { return op >= Op::TakeBranch && op <= Op::Bcs; }

// BR, and every conditional branch whose condition holds: PC += 2 * signed low byte.
template <Op B>
requires(IsBranch(B)) struct Instruction<B> {
    static constexpr Effects effects{};
    [[gnu::always_inline]] static uint16_t Run(Core& c)
    {
        if (exec::Condition<B>(c))
            c.pc = uint16_t(c.pc + int8_t(uint8_t(c.opcode)) * 2);
        return 0;
    }
};

// A register has no address to jump to: trap before touching anything.
template <>
struct Instruction<Op::Jmp> {
    // Through SP or PC the address is not made even.
    static constexpr Effects effects{.mayLeavePcOdd = true};
    template <unsigned D> [[gnu::always_inline]] static uint16_t Run(Core& c)
    {
        if (IsRegisterField<D>(DestinationField(c)))
            return RegisterJumpVector;
        c.pc = Resolve<D>(c, DestinationField(c), 0xFFFE);
        return 0;
    }
};

template <>
struct Instruction<Op::Jsr> {
    // The push; the new PC is made even.
    static constexpr Effects effects{.writesMemory = true};
    template <unsigned D> [[gnu::always_inline]] static uint16_t Run(Core& c)
    {
        if (IsRegisterField<D>(DestinationField(c)))
            return RegisterJumpVector;
        // The destination's side effects (index word, autoincrement) come before the push.
        const uint16_t target = Resolve<D>(c, DestinationField(c), 0xFFFE) & 0xFFFE;
        const unsigned linkage = RegisterField(c);
        // The linkage register is read after SP has been lowered, so JSR SP pushes the lowered value.
        const uint16_t address = ResolvePush(c);
        c.Write(address).SetWord(c.Reg(linkage));
        c.SetReg(linkage, c.pc);
        c.pc = target;
        return 0;
    }
};

// RTS PC loads PC with the popped word, which may be odd.
template <>
struct Instruction<Op::Rts> {
    static constexpr Effects effects{.mayLeavePcOdd = true};
    [[gnu::always_inline]] static uint16_t Run(Core& c)
    {
        const unsigned linkage = c.opcode & 7;
        c.pc = c.Reg(linkage) & 0xFFFE;
        c.SetReg(linkage, Pop(c));
        return 0;
    }
};

// SP drops the NN parameter words that follow the MARK on the stack, then returns through R5.
template <>
struct Instruction<Op::Mark> {
    static constexpr Effects effects{};
    [[gnu::always_inline]] static uint16_t Run(Core& c)
    {
        c.r[6] = uint16_t(c.pc + 2 * (c.opcode & 0x3F));
        c.pc = c.r[5] & 0xFFFE;
        c.r[5] = Pop(c);
        return 0;
    }
};

// SOB PC counts PC itself down by one, which leaves it odd.
template <>
struct Instruction<Op::Sob> {
    static constexpr Effects effects{.mayLeavePcOdd = true};
    [[gnu::always_inline]] static uint16_t Run(Core& c)
    {
        const unsigned n = RegisterField(c);
        const uint16_t count = uint16_t(c.Reg(n) - 1);
        c.SetReg(n, count);
        if (count != 0)
            c.pc = uint16_t(c.pc - 2 * (c.opcode & 0x3F));
        return 0;
    }
};

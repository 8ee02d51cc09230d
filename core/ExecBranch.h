// JMP and JSR, each a template on the operand class D of its destination field (Srcdst.h).
// ExecBranch.cpp instantiates them with ClassAny for the decode tables and holds the branches,
// RTS, MARK and SOB, which have no operand field. None of them changes a condition code.
#pragma once

#include "Exec.h"
#include "Vectors.h"

// A register has no address to jump to: trap before touching anything.
struct JmpOp {
    template <unsigned D> static uint16_t Run()
    {
        const unsigned field = DestinationField();
        if (IsRegisterOperand<D>(field))
            return RegisterJumpVector;
        SizeMask = 0xFFFE;
        PC.SetWord(ResolveOperandOf<D>(field, 0xFFFE));
        return 0;
    }
};

struct JsrOp {
    template <unsigned D> static uint16_t Run()
    {
        const unsigned field = DestinationField();
        if (IsRegisterOperand<D>(field))
            return RegisterJumpVector;
        SizeMask = 0xFFFE;
        // The destination's side effects (index word, autoincrement) come before the push.
        const uint16_t target = ResolveOperandOf<D>(field, 0xFFFE) & 0xFFFE;
        const Cell linkage = RegisterCell(RegisterField());
        // The linkage register is read after SP has been lowered, so JSR SP pushes the lowered value.
        WriteLocationAt(ResolveClass<4 + ClassSpPc>(6, 0xFFFE)).SetWord(linkage.Word());
        linkage.SetWord(PC.Word());
        PC.SetWord(target);
        return 0;
    }
};

// Branches, JMP, JSR, RTS, MARK and SOB. None of them changes a condition code.
#include "Exec.h"
#include "Vectors.h"

namespace {

bool Set(uint16_t flag) { return (PSW & flag) != 0; }
// N XOR V lands in bit 1 (V's place) when N is shifted down onto it.
bool NXorV() { return (((PSW >> 2) ^ PSW) & FlagV) != 0; }

unsigned LinkageRegister() { return RegisterField(); }

} // namespace

// BR, and every conditional branch whose condition holds: PC += 2 * signed low byte.
uint16_t TakeBranch()
{
    const int offset = int8_t(uint8_t(Opcode)) * 2;
    PC.SetWord(uint16_t(PC.Word() + offset));
    return 0;
}

uint16_t Bne() { return Set(FlagZ) ? 0 : TakeBranch(); }
uint16_t Beq() { return Set(FlagZ) ? TakeBranch() : 0; }
uint16_t Bge() { return NXorV() ? 0 : TakeBranch(); }
uint16_t Blt() { return NXorV() ? TakeBranch() : 0; }
uint16_t Bpl() { return Set(FlagN) ? 0 : TakeBranch(); }
uint16_t Bmi() { return Set(FlagN) ? TakeBranch() : 0; }
uint16_t Bvc() { return Set(FlagV) ? 0 : TakeBranch(); }
uint16_t Bvs() { return Set(FlagV) ? TakeBranch() : 0; }
uint16_t Bcc() { return Set(FlagC) ? 0 : TakeBranch(); }
uint16_t Bcs() { return Set(FlagC) ? TakeBranch() : 0; }

// The compound conditions test Z first and otherwise defer to the simple branch.
uint16_t Bgt() { return Set(FlagZ) ? 0 : Bge(); }
uint16_t Ble() { return Set(FlagZ) ? TakeBranch() : Blt(); }
uint16_t Bhi() { return Set(FlagZ) ? 0 : Bcc(); }
uint16_t Blos() { return Set(FlagZ) ? TakeBranch() : Bcs(); }

// A register has no address to jump to: trap before touching anything.
uint16_t Jmp()
{
    if (DestinationIsRegister())
        return RegisterJumpVector;
    SizeMask = 0xFFFE;
    ResolveOperand(DestinationField());
    PC.SetWord(EffectiveAddress);
    return 0;
}

uint16_t Jsr()
{
    if (DestinationIsRegister())
        return RegisterJumpVector;
    SizeMask = 0xFFFE;
    // The destination's side effects (index word, autoincrement) come before the push.
    ResolveOperand(DestinationField());
    const uint16_t target = EffectiveAddress & 0xFFFE;
    const Cell linkage = RegisterCell(LinkageRegister());
    // The linkage register is read after SP has been lowered, so JSR SP pushes the lowered value.
    ResolveOperand(FieldPush);
    WriteLocation().SetWord(linkage.Word());
    linkage.SetWord(PC.Word());
    PC.SetWord(target);
    return 0;
}

uint16_t Rts()
{
    SizeMask = 0xFFFE;
    const Cell linkage = RegisterCell(Opcode & 7);
    PC.SetWord(linkage.Word() & 0xFFFE);
    linkage.SetWord(SourceOperand(FieldPop).Word());
    return 0;
}

// SP drops the NN parameter words that follow the MARK on the stack, then returns through R5.
uint16_t Mark()
{
    SizeMask = 0xFFFE;
    SP.SetWord(uint16_t(PC.Word() + 2 * (Opcode & 0x3F)));
    PC.SetWord(R5.Word() & 0xFFFE);
    R5.SetWord(SourceOperand(FieldPop).Word());
    return 0;
}

uint16_t Sob()
{
    const Cell counter = RegisterCell(RegisterField());
    const uint16_t count = uint16_t(counter.Word() - 1);
    counter.SetWord(count);
    if (count != 0)
        PC.SetWord(uint16_t(PC.Word() - 2 * (Opcode & 0x3F)));
    return 0;
}

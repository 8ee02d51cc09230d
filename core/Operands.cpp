// The out-of-line resolution of the fields that the handlers are not instantiated for.
#include "Operands.h"

namespace {

template <unsigned C>
uint16_t ResolveSlot(Core& c, unsigned n, uint16_t mask)
{
    return ResolveClass<C>(c, n, mask);
}

using Slot = uint16_t (*)(Core&, unsigned, uint16_t);

// Every memory class; the register classes never come here.
constexpr Slot Slots[OperandClasses] = {
    nullptr,
    ResolveSlot<ClassDeferred>,
    ResolveSlot<ClassAutoIncrement>,
    ResolveSlot<ClassAutoIncrementDeferred>,
    ResolveSlot<ClassAutoDecrement>,
    ResolveSlot<ClassAutoDecrementDeferred>,
    ResolveSlot<ClassSpPcDeferred>,
    ResolveSlot<ClassPopOrImmediate>,
    ResolveSlot<ClassSpPcAutoIncrementDeferred>,
    ResolveSlot<ClassPush>,
    ResolveSlot<ClassSpPcAutoDecrementDeferred>,
    ResolveSlot<ClassIndex>,
    ResolveSlot<ClassIndexDeferred>,
    nullptr,
};
static_assert(ClassRegister == 0 && ClassRegisterPc == OperandClasses - 1, "the register classes have no slot");

} // namespace

Resolved ResolveOutOfLine(unsigned field, uint16_t mask, uint16_t* registers, uint16_t pc)
{
    Core c;
    c.r = registers;
    c.pc = pc;
    c.SetRamTop(RamTop);
    const uint16_t address = Slots[OperandClassOf(field)](c, field & 7, mask);
    return {address, c.pc};
}

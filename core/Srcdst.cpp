// ModeTable: the definition of the 64 operand fields, as a picture of modes by registers.
#include "Srcdst.h"

namespace {

// Each slot resolves its field with the current SizeMask through the code that the specialised
// handlers share (ResolveClass in Srcdst.h).
template <unsigned Field> uint16_t Slot() { return ResolveOperandOf<OperandClassOf(Field)>(Field, SizeMask); }

// Mode 0: the operand is the register cell itself; nothing is addressed.
uint16_t RegisterMode() { return Slot<0>(); }

template <unsigned N> uint16_t Deferred() { return Slot<010 + N>(); }
template <unsigned N> uint16_t AutoIncrement() { return Slot<020 + N>(); }
template <unsigned N> uint16_t AutoIncrementDeferred() { return Slot<030 + N>(); }
template <unsigned N> uint16_t AutoDecrement() { return Slot<040 + N>(); }
template <unsigned N> uint16_t AutoDecrementDeferred() { return Slot<050 + N>(); }
template <unsigned N> uint16_t DeferredSpPc() { return Slot<010 + N>(); }
template <unsigned N> uint16_t AutoIncrementSpPc() { return Slot<020 + N>(); }
template <unsigned N> uint16_t AutoIncrementDeferredSpPc() { return Slot<030 + N>(); }
template <unsigned N> uint16_t AutoDecrementSpPc() { return Slot<040 + N>(); }
template <unsigned N> uint16_t AutoDecrementDeferredSpPc() { return Slot<050 + N>(); }
template <unsigned N> uint16_t Index() { return Slot<060 + N>(); }
template <unsigned N> uint16_t IndexDeferred() { return Slot<070 + N>(); }

} // namespace

// clang-format off
constexpr ModeHandler ModeTable[64] = {
    // R0                      R1                        R2                        R3
    // R4                      R5                        SP                        PC
    // mode 0: Rn
    RegisterMode,              RegisterMode,             RegisterMode,             RegisterMode,
    RegisterMode,              RegisterMode,             RegisterMode,             RegisterMode,
    // mode 1: (Rn)
    Deferred<0>,               Deferred<1>,              Deferred<2>,              Deferred<3>,
    Deferred<4>,               Deferred<5>,              DeferredSpPc<6>,          DeferredSpPc<7>,
    // mode 2: (Rn)+, #n
    AutoIncrement<0>,          AutoIncrement<1>,         AutoIncrement<2>,         AutoIncrement<3>,
    AutoIncrement<4>,          AutoIncrement<5>,         AutoIncrementSpPc<6>,     AutoIncrementSpPc<7>,
    // mode 3: @(Rn)+, @#a
    AutoIncrementDeferred<0>,  AutoIncrementDeferred<1>, AutoIncrementDeferred<2>, AutoIncrementDeferred<3>,
    AutoIncrementDeferred<4>,  AutoIncrementDeferred<5>, AutoIncrementDeferredSpPc<6>, AutoIncrementDeferredSpPc<7>,
    // mode 4: -(Rn)
    AutoDecrement<0>,          AutoDecrement<1>,         AutoDecrement<2>,         AutoDecrement<3>,
    AutoDecrement<4>,          AutoDecrement<5>,         AutoDecrementSpPc<6>,     AutoDecrementSpPc<7>,
    // mode 5: @-(Rn)
    AutoDecrementDeferred<0>,  AutoDecrementDeferred<1>, AutoDecrementDeferred<2>, AutoDecrementDeferred<3>,
    AutoDecrementDeferred<4>,  AutoDecrementDeferred<5>, AutoDecrementDeferredSpPc<6>, AutoDecrementDeferredSpPc<7>,
    // mode 6: X(Rn), a
    Index<0>,                  Index<1>,                 Index<2>,                 Index<3>,
    Index<4>,                  Index<5>,                 Index<6>,                 Index<7>,
    // mode 7: @X(Rn), @a
    IndexDeferred<0>,          IndexDeferred<1>,         IndexDeferred<2>,         IndexDeferred<3>,
    IndexDeferred<4>,          IndexDeferred<5>,         IndexDeferred<6>,         IndexDeferred<7>,
};
// clang-format on

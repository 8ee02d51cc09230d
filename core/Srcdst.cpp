// The addressing-mode handlers and ModeTable.
//
// Registers R0-R5 use SizeMask: ANDed into an address it drops bit 0 of a word address, subtracted
// from a register it steps by 2 (word) or 1 (byte). SP and PC never do: they step by 2 and their
// value is used as an address as it stands, so a byte push keeps the stack aligned and an odd SP or
// PC reaches an odd address. In the index modes all eight registers behave alike.
#include "Srcdst.h"

namespace {

uint16_t RegisterValue(unsigned n) { return RegisterCell(n).Word(); }
void SetRegister(unsigned n, uint16_t value) { RegisterCell(n).SetWord(value); }

// Every handler leaves the address in EffectiveAddress and also returns it, so that the operand
// access that follows need not read it back.
uint16_t SetAddress(uint16_t address)
{
    EffectiveAddress = address;
    return address;
}

// The word after the instruction (or after the previous index word); PC moves past it at once, so
// the register of X(PC) is read after the move.
uint16_t FetchIndexWord()
{
    const uint16_t pc = PC.Word();
    const uint16_t x = ReadWordAt(pc);
    PC.SetWord(uint16_t(pc + 2));
    return x;
}

// Mode 0: the operand is the register cell itself; nothing is addressed.
uint16_t RegisterMode() { return SetAddress(0); }

// ---- R0-R5 ----

template <unsigned N> uint16_t Deferred() { return SetAddress(RegisterValue(N) & SizeMask); }

template <unsigned N> uint16_t AutoIncrement()
{
    const uint16_t r = RegisterValue(N);
    const uint16_t mask = SizeMask;
    SetRegister(N, uint16_t(r - mask));
    return SetAddress(r & mask);
}

template <unsigned N> uint16_t AutoIncrementDeferred()
{
    const uint16_t r = RegisterValue(N);
    SetRegister(N, uint16_t(r + 2));
    return SetAddress(ReadWordAt(r & 0xFFFE) & SizeMask);
}

template <unsigned N> uint16_t AutoDecrement()
{
    const uint16_t mask = SizeMask;
    const uint16_t r = uint16_t(RegisterValue(N) + mask);
    SetRegister(N, r);
    return SetAddress(r & mask);
}

template <unsigned N> uint16_t AutoDecrementDeferred()
{
    const uint16_t r = uint16_t(RegisterValue(N) - 2);
    SetRegister(N, r);
    return SetAddress(ReadWordAt(r & 0xFFFE) & SizeMask);
}

// ---- SP and PC: always by 2, never aligned ----

template <unsigned N> uint16_t DeferredSpPc() { return SetAddress(RegisterValue(N)); }

template <unsigned N> uint16_t AutoIncrementSpPc()
{
    const uint16_t r = RegisterValue(N);
    SetRegister(N, uint16_t(r + 2));
    return SetAddress(r);
}

template <unsigned N> uint16_t AutoIncrementDeferredSpPc()
{
    const uint16_t r = RegisterValue(N);
    SetRegister(N, uint16_t(r + 2));
    return SetAddress(ReadWordAt(r) & SizeMask);
}

template <unsigned N> uint16_t AutoDecrementSpPc()
{
    const uint16_t r = uint16_t(RegisterValue(N) - 2);
    SetRegister(N, r);
    return SetAddress(r);
}

template <unsigned N> uint16_t AutoDecrementDeferredSpPc()
{
    const uint16_t r = uint16_t(RegisterValue(N) - 2);
    SetRegister(N, r);
    return SetAddress(ReadWordAt(r) & SizeMask);
}

// ---- all eight registers ----

template <unsigned N> uint16_t Index()
{
    const uint16_t x = FetchIndexWord();
    return SetAddress(uint16_t(x + RegisterValue(N)) & SizeMask);
}

template <unsigned N> uint16_t IndexDeferred()
{
    const uint16_t x = FetchIndexWord();
    return SetAddress(ReadWordAt(uint16_t(x + RegisterValue(N)) & 0xFFFE) & SizeMask);
}

} // namespace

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

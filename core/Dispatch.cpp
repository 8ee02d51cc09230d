// The derived dispatch table (Dispatch.h), built by the compiler from the decode tables.
#include "Dispatch.h"

#include <array>
#include <utility>

#include "Decoder.h"
#include "ExecBranch.h"
#include "ExecDouble.h"
#include "ExecExtended.h"
#include "ExecSingle.h"

namespace {

constexpr Handler GroupDispatchers[8] = {DispatchGroup<0>, DispatchGroup<1>, DispatchGroup<2>, DispatchGroup<3>,
                                         DispatchGroup<4>, DispatchGroup<5>, DispatchGroup<6>, DispatchGroup<7>};

constexpr Handler LookThroughTables(uint16_t word)
{
    const Handler first = HighByteTable[word >> 8];
    if (first == DispatchLowByte)
        return LowByteTable[word & 0xFF];
    for (unsigned g = 0; g < 8; ++g)
        if (first == GroupDispatchers[g])
            return GroupTable[g][(word >> 6) & 3];
    return first;
}

// Op::Run instantiated for every operand class: of the source and destination field (index
// source class * OperandClasses + destination class), or of the destination field alone.
// clang-format off
template <class Op>
constexpr auto TwoFieldForms = []<size_t... I>(std::index_sequence<I...>) {
    return std::array<Handler, sizeof...(I)>{&Op::template Run<I / OperandClasses, I % OperandClasses>...};
}(std::make_index_sequence<OperandClasses * OperandClasses>{});

template <class Op>
constexpr auto OneFieldForms = []<size_t... I>(std::index_sequence<I...>) {
    return std::array<Handler, sizeof...(I)>{&Op::template Run<I>...};
}(std::make_index_sequence<OperandClasses>{});
// clang-format on

// What an instruction writes besides its operand fields: nothing, the register of bits 8-6, or the
// pair it starts; or PC itself (jumps), which makes none of its words plain.
// clang-format off
enum class Writes { Fields, Register, Pair, Pc };
// clang-format on

struct Specialised {
    Handler tableHandler;
    const Handler* forms;
    bool twoFields;
    Writes writes;
};

template <class Op> constexpr Specialised Two(Handler h) { return {h, TwoFieldForms<Op>.data(), true, Writes::Fields}; }
template <class Op> constexpr Specialised One(Handler h, Writes w = Writes::Fields)
{
    return {h, OneFieldForms<Op>.data(), false, w};
}

// Whether an operand field reaches PC: any field on R7, and the index modes, which fetch their
// index word through PC.
constexpr bool ReachesPc(unsigned field) { return (field & 7) == 7 || ((field >> 3) & 7) >= 6; }

constexpr StepKind KindOf(const Specialised& s, uint32_t word)
{
    const unsigned r = (word >> 6) & 7;
    switch (s.writes) {
    case Writes::Pc:
        return StepKind::Other;
    case Writes::Register:
        if (r == 7)
            return StepKind::Other;
        break;
    case Writes::Pair:
        if ((r | 1) == 7)
            return StepKind::Other;
        break;
    case Writes::Fields:
        // A result in R7 may be odd; a field that only reads PC or steps it by 2 leaves it even.
        if ((word & 0x3F) == 7)
            return StepKind::Other;
        break;
    }
    const bool reachesPc = ReachesPc(word & 0x3F) || (s.twoFields && ReachesPc((word >> 6) & 0x3F));
    return reachesPc ? StepKind::Flow : StepKind::Plain;
}

// The handlers without operand fields that only move PC by an even amount or to an even address.
// RTS through R7 is not among them (it pops PC as it stands), nor SOB on R7 (it counts PC down by 1).
constexpr Handler FlowHandlers[] = {TakeBranch, Bne, Beq, Bge, Blt, Bgt, Ble, Bpl, Bmi,
                                    Bhi, Blos, Bvc, Bvs, Bcc, Bcs, Mark};

constexpr StepKind UnspecialisedKind(Handler h, uint32_t word)
{
    if (h == Rts)
        return (word & 7) == 7 ? StepKind::Other : StepKind::Flow;
    if (h == Sob)
        return ((word >> 6) & 7) == 7 ? StepKind::Other : StepKind::Flow;
    for (Handler flow : FlowHandlers)
        if (h == flow)
            return StepKind::Flow;
    return StepKind::Other;
}

// Every table handler with an operand field that the derived dispatch specialises.
// clang-format off
constexpr Specialised SpecialisedHandlers[] = {
    Two<MovOp>(Mov),
    Two<CompareOp<WordWidth>>(Cmp),
    Two<BitTestOp<WordWidth>>(Bit),
    Two<BitClearOp<WordWidth>>(Bic),
    Two<BitSetOp<WordWidth>>(Bis),
    Two<AddOp>(Add),
    Two<SubOp>(Sub),
    Two<MovbOp>(Movb),
    Two<CompareOp<ByteWidth>>(Cmpb),
    Two<BitTestOp<ByteWidth>>(Bitb),
    Two<BitClearOp<ByteWidth>>(Bicb),
    Two<BitSetOp<ByteWidth>>(Bisb),
    One<ClrOp>(Clr),   One<ComOp>(Com),   One<IncOp>(Inc),   One<DecOp>(Dec),
    One<NegOp>(Neg),   One<AdcOp>(Adc),   One<SbcOp>(Sbc),   One<TstOp>(Tst),
    One<RorOp>(Ror),   One<RolOp>(Rol),   One<AsrOp>(Asr),   One<AslOp>(Asl),
    One<ClrbOp>(Clrb), One<CombOp>(Comb), One<IncbOp>(Incb), One<DecbOp>(Decb),
    One<NegbOp>(Negb), One<AdcbOp>(Adcb), One<SbcbOp>(Sbcb), One<TstbOp>(Tstb),
    One<RorbOp>(Rorb), One<RolbOp>(Rolb), One<AsrbOp>(Asrb), One<AslbOp>(Aslb),
    One<SwabOp>(Swab), One<SxtOp>(Sxt),   One<MtpsOp>(Mtps), One<MfpsOp>(Mfps),
    One<MulOp>(Mul, Writes::Pair),      One<DivOp>(Div, Writes::Pair),
    One<AshOp>(Ash, Writes::Register),  One<AshcOp>(Ashc, Writes::Pair),
    One<XorOp>(Xor),                    One<JmpOp>(Jmp, Writes::Pc),
    One<JsrOp>(Jsr, Writes::Pc),
};
// clang-format on

constexpr std::array<DecodedWord, 0x10000> DeriveDispatch()
{
    std::array<DecodedWord, 0x10000> table{};
    // Words of one handler come in runs, so the search is repeated only where the handler changes.
    Handler last = nullptr;
    const Specialised* found = nullptr;
    for (uint32_t word = 0; word < 0x10000; ++word) {
        const Handler h = LookThroughTables(uint16_t(word));
        if (h != last) {
            last = h;
            found = nullptr;
            for (const Specialised& s : SpecialisedHandlers)
                if (s.tableHandler == h)
                    found = &s;
        }
        const unsigned destination = OperandClassOf(word & 0x3F);
        if (found == nullptr)
            table[word] = {h, UnspecialisedKind(h, word)};
        else if (found->twoFields)
            table[word] = {found->forms[OperandClassOf((word >> 6) & 0x3F) * OperandClasses + destination],
                           KindOf(*found, word)};
        else
            table[word] = {found->forms[destination], KindOf(*found, word)};
    }
    return table;
}

} // namespace

// Constant-initialised by the compiler. Under GCC's undefined-behaviour sanitizer the addresses of two
// functions do not compare in a constant expression, so that build fills the table at start-up.
const std::array<DecodedWord, 0x10000> DispatchTable = DeriveDispatch();

Handler TableHandler(uint16_t word) { return LookThroughTables(word); }

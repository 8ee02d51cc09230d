// The disassembler's "illop" rows and the processor's reserved slots are two lists of the same
// words: every one of the 65,536 words is reserved in both or in neither, save the few words the
// disassembler names on purpose.
#include "DebuggerFixture.h"
#include "OpcodeHandlers.h"

#include "MemoryWords.h"
#include "core/Cpu.h"
#include "core/Vectors.h"
#include "debugger/Pdp11dis.h"

#include <cstdint>

namespace {

using ReservedWordsTest = DebuggerTest;

struct WordRange {
    uint16_t First, Last;
};

// Instructions of the wider processor family that this processor traps on as reserved; a listing
// that names them (spl, mfpi, mtpi, mfpd, mtpd) says more than illop would.
constexpr WordRange NamedButReserved[] = {{0x0098, 0x009F}, {0x0D40, 0x0DBF}, {0x8D40, 0x8DBF}};

bool IsNamedButReserved(uint16_t w)
{
    for (const WordRange& r : NamedButReserved)
        if (w >= r.First && w <= r.Last)
            return true;
    return false;
}

// Reserved for the processor: it decodes to the reserved instruction, or to the floating-point
// block, which traps alike but marks the status word for the four arithmetic codes.
bool ProcessorReserves(uint16_t w)
{
    const Op op = opcodes::InstructionOf(w);
    if (op != Op::FloatingPoint)
        return op == Op::Reserved;
    // One step of the word: a trap through the vector, with the status word pushed as it was.
    ClearMachine();
    SetRamSize(MaxRamSize);
    ControlRegister.SetWord(ControlAfterReset);
    PutWord(ReservedInstructionVector, 0x1000);
    PutWord(0x2000, w);
    PC.SetWord(0x2000);
    SP.SetWord(0x3000);
    CpuStep();
    return PC.Word() == 0x1000 && WordAt(0x2FFE) == 0;
}

TEST_F(ReservedWordsTest, TheDisassemblersIllopWordsAreTheProcessorsReservedWords)
{
    int wrong = 0;
    for (uint32_t word = 0; word <= 0xFFFF; ++word) {
        const uint16_t w = uint16_t(word);
        const bool processor = ProcessorReserves(w);
        const bool disassembler = FindMnemonic(w).Kind == KindIllop;
        // A named word must stay reserved for the processor, or the list would hide an instruction.
        const bool agree = IsNamedButReserved(w) ? processor && !disassembler : processor == disassembler;
        if (!agree && ++wrong <= 10)
            ADD_FAILURE() << "word " << std::hex << w << ": the processor " << (processor ? "reserves" : "runs")
                          << " it, the disassembler shows " << FindMnemonic(w).Name;
    }
    EXPECT_EQ(wrong, 0);
}

} // namespace

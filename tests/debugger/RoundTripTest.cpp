// Every word that the disassembler shows as an instruction must assemble back to a word with the
// same text: any disagreement between the two halves of the table shows up here.
#include "DebuggerFixture.h"

#include "debugger/Pdp11dis.h"

#include <string>

namespace {

class RoundTripTest : public DebuggerTest, public ::testing::WithParamInterface<int> {};

TEST_P(RoundTripTest, EveryWordAssemblesBackToItsOwnText)
{
    SetRadix(GetParam());
    constexpr uint16_t at = 0x3000;
    int checked = 0;
    int failures = 0;
    for (uint32_t w = 0; w <= 0xFFFF; ++w) {
        // Two fixed follow-up words give the index, immediate and relative operands their values.
        PutWords(at, {uint16_t(w), 0x1234, 0xFEDC});
        const DisassembledInstruction first = DisassembleInstruction(at);
        const int length = EffectiveAddress - at;
        if (FindMnemonic(uint16_t(w)).Kind == KindIllop)
            continue;
        ++checked;
        EffectiveAddress = at;
        AsmLine = first.Mnemonic + " " + first.Operands;
        AssembleLine();
        std::string problem;
        if (AsmPos != 0) {
            problem = "does not assemble, stops at " + std::to_string(AsmPos);
        } else if (2 * AsmWordCount != length) {
            problem = "assembles to " + std::to_string(AsmWordCount) + " words";
        } else {
            EffectiveAddress = at;
            for (int i = 0; i < AsmWordCount; ++i)
                StoreWord(AsmWords[i]);
            const DisassembledInstruction second = DisassembleInstruction(at);
            if (second.Mnemonic != first.Mnemonic || second.Operands != first.Operands)
                problem = "comes back as \"" + second.Mnemonic + " " + second.Operands + "\"";
        }
        if (!problem.empty() && ++failures <= 10)
            ADD_FAILURE() << "word " << std::hex << w << " \"" << AsmLine << "\" " << problem;
    }
    EXPECT_EQ(failures, 0);
    EXPECT_GT(checked, 59000); // all but the reserved words
}

INSTANTIATE_TEST_SUITE_P(Radixes, RoundTripTest, ::testing::Values(16, 8, 10),
                         [](const auto& info) { return "Radix" + std::to_string(info.param); });

} // namespace

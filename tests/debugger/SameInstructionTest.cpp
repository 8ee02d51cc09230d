// The disassembler's table and the processor's decode tables (core/Decoder.h) are two definitions of
// which instruction a word is: for every one of the 65,536 words both must name the same one.
#include "core/Decoder.h"
#include "debugger/Pdp11dis.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

// What the disassembler may show for each instruction of the processor. The branches on carry show
// their first name; clear and set of the condition codes have names for their common words; the
// reserved words of the wider family that the disassembler names on purpose are reserved here.
std::vector<std::string> NamesOf(Op op)
{
    using enum Op;
    switch (op) {
    // clang-format off
    case Mov: return {"mov"};   case Cmp: return {"cmp"};   case Bit: return {"bit"};   case Bic: return {"bic"};
    case Bis: return {"bis"};   case Add: return {"add"};   case Sub: return {"sub"};   case Movb: return {"movb"};
    case Cmpb: return {"cmpb"}; case Bitb: return {"bitb"}; case Bicb: return {"bicb"}; case Bisb: return {"bisb"};
    case Clr: return {"clr"};   case Com: return {"com"};   case Inc: return {"inc"};   case Dec: return {"dec"};
    case Neg: return {"neg"};   case Adc: return {"adc"};   case Sbc: return {"sbc"};   case Tst: return {"tst"};
    case Ror: return {"ror"};   case Rol: return {"rol"};   case Asr: return {"asr"};   case Asl: return {"asl"};
    case Clrb: return {"clrb"}; case Comb: return {"comb"}; case Incb: return {"incb"}; case Decb: return {"decb"};
    case Negb: return {"negb"}; case Adcb: return {"adcb"}; case Sbcb: return {"sbcb"}; case Tstb: return {"tstb"};
    case Rorb: return {"rorb"}; case Rolb: return {"rolb"}; case Asrb: return {"asrb"}; case Aslb: return {"aslb"};
    case Swab: return {"swab"}; case Sxt: return {"sxt"};   case Mtps: return {"mtps"}; case Mfps: return {"mfps"};
    case Mul: return {"mul"};   case Div: return {"div"};   case Ash: return {"ash"};   case Ashc: return {"ashc"};
    case Xor: return {"xor"};   case Jmp: return {"jmp"};   case Jsr: return {"jsr"};
    case Reserved: return {"illop", "spl", "mfpi", "mtpi", "mfpd", "mtpd"};
    case Halt: return {"halt"}; case Wait: return {"wait"}; case Rti: return {"rti"};   case Bpt: return {"bpt"};
    case Iot: return {"iot"};   case ResetInstruction: return {"reset"};               case Rtt: return {"rtt"};
    case Go: return {"go"};     case StepInstruction: return {"step"};                 case Rsel: return {"rsel"};
    case Mfus: return {"mfus"}; case Rcpc: return {"rcpc"}; case Rcps: return {"rcps"}; case Mtus: return {"mtus"};
    case Wcpc: return {"wcpc"}; case Wcps: return {"wcps"};
    case TakeBranch: return {"br"}; case Bne: return {"bne"}; case Beq: return {"beq"}; case Bge: return {"bge"};
    case Blt: return {"blt"};   case Bgt: return {"bgt"};   case Ble: return {"ble"};   case Bpl: return {"bpl"};
    case Bmi: return {"bmi"};   case Bhi: return {"bhi"};   case Blos: return {"blos"}; case Bvc: return {"bvc"};
    case Bvs: return {"bvs"};   case Bcc: return {"bcc"};   case Bcs: return {"bcs"};
    case Emt: return {"emt"};   case Trap: return {"trap"}; case Rts: return {"rts"};   case Mark: return {"mark"};
    case Sob: return {"sob"};
    case ClearCc: return {"nop", "clc", "clear"};
    case SetCc: return {"sec", "set"};
    // The four arithmetic codes; the rest of the block traps as reserved and is shown so.
    case FloatingPoint: return {"fadd", "fsub", "fmul", "fdiv", "illop"};
    default: return {};
        // clang-format on
    }
}

TEST(SameInstruction, TheDisassemblerNamesTheInstructionTheProcessorDecodes)
{
    int wrong = 0;
    for (uint32_t word = 0; word <= 0xFFFF; ++word) {
        const uint16_t w = uint16_t(word);
        const Op op = DecodeWord(w);
        std::string shown = MnemonicText(FindMnemonic(w), (w & 0x8000) ? 'b' : ' ');
        if (shown.ends_with(' '))
            shown.pop_back(); // the word form of an instruction that has a byte form
        const std::vector<std::string> names = NamesOf(op);
        if (std::find(names.begin(), names.end(), shown) == names.end() && ++wrong <= 10)
            ADD_FAILURE() << "word " << std::hex << w << ": the processor decodes instruction " << std::dec
                          << unsigned(op) << ", the disassembler shows " << shown;
    }
    EXPECT_EQ(wrong, 0);
}

} // namespace

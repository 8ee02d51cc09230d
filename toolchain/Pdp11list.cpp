#include "Pdp11list.h"

#include "core/Bus.h"
#include "debugger/Numbers.h"
#include "debugger/Pdp11dis.h"

namespace {

constexpr int MaxInstructionWords = 3;
constexpr int MnemonicWidth = 6; // the debug window's mnemonic column is 6 wide

} // namespace

std::string ListingLine(uint16_t address)
{
    const DisassembledInstruction ins = DisassembleInstruction(address);
    const uint16_t next = EffectiveAddress;
    const int words = uint16_t(next - address) / 2;

    std::string line = WordToText(address, '0');
    line += ':';
    EffectiveAddress = address;
    for (int i = 0; i < MaxInstructionWords; ++i) {
        line += ' ';
        if (i < words)
            line += WordToText(FetchWord(), '0');
        else
            line.append(size_t(WordDigits), ' ');
    }
    line += "  ";
    line += ins.Mnemonic;
    if (ins.Mnemonic.size() < size_t(MnemonicWidth))
        line.append(MnemonicWidth - ins.Mnemonic.size(), ' ');
    line += ins.Operands;
    line.erase(line.find_last_not_of(' ') + 1);
    EffectiveAddress = next;
    return line;
}

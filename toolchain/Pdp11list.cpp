#include "Pdp11list.h"

#include "debugger/Numbers.h"
#include "debugger/Pdp11dis.h"

namespace {

constexpr int MaxInstructionWords = 3;
constexpr int MnemonicWidth = 6; // the debug window's mnemonic column is 6 wide

} // namespace

std::string ListingLine(const WordSource& words, uint16_t address, uint16_t& next, const SymbolTable* symbols)
{
    const DisassembledInstruction ins = DisassembleInstruction(address, words, symbols);
    next = ins.Next;
    const int count = uint16_t(next - address) / 2;

    std::string line = WordToText(address, '0');
    line += ':';
    for (int i = 0; i < MaxInstructionWords; ++i) {
        line += ' ';
        if (i < count)
            line += WordToText(words.ReadWord(uint16_t(address + 2 * i)), '0');
        else
            line.append(size_t(WordDigits), ' ');
    }
    line += "  ";
    line += ins.Mnemonic;
    if (ins.Mnemonic.size() < size_t(MnemonicWidth))
        line.append(MnemonicWidth - ins.Mnemonic.size(), ' ');
    line += ins.Operands;
    line.erase(line.find_last_not_of(' ') + 1);
    return line;
}

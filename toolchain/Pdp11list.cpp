/*
 * Formats one disassembled instruction as a line, padding the mnemonic so that operands align.
 */
#include "Pdp11list.h"

#include "debugger/Pdp11dis.h"

std::string ListingLine(const WordSource& words, uint16_t address, uint16_t& next, const SymbolTable* symbols)
{
    const DisassembledInstruction ins = DisassembleInstruction(address, words, symbols);
    next = ins.Next;
    std::string line;
    // The 16-bit difference stays right across the top of memory: from 0xFFFE to 0x0002 is 4
    // bytes, 2 words.
    AppendAddressAndWords(line, address, words, uint16_t(next - address) / 2);
    line += ins.Mnemonic;
    if (ins.Mnemonic.size() < size_t(ListingMnemonicWidth))
        line.append(ListingMnemonicWidth - ins.Mnemonic.size(), ' ');
    line += ins.Operands;
    line.erase(line.find_last_not_of(' ') + 1);
    return line;
}

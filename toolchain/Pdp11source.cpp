// pv27-dis --source: an image written as a pv27-as source that assembles back to the same bytes.
#include "FirmwareAsm.h"
#include "debugger/Numbers.h"
#include "debugger/Pdp11dis.h"
#include "Pdp11list.h"
#include "core/Bus.h"

#include <algorithm>
#include <optional>

namespace {

constexpr size_t CommentColumn = 40;
constexpr const char* Indent = "        ";

uint16_t ImageWord(uint32_t address) { return uint16_t(Memory[address] | Memory[address + 1] << 8); }

// Every line ends in its address as a comment, which also keeps the one significant trailing
// space ("set " with no flags) away from editors that strip trailing spaces.
std::string SourceLine(const std::string& text, uint32_t address)
{
    std::string line = Indent + text;
    line.resize(std::max(CommentColumn, line.size() + 1), ' ');
    line += "; ";
    line += WordToText(address, '0');
    line += '\n';
    return line;
}

struct SourceInstruction {
    std::string Text;
    uint32_t Length;
};

// The instruction at address, when its text gives back exactly the image's own words there.
// The disassembler reads through the bus; where the bus shows something else than the image
// (the I/O registers at 0100-0107) the words stay data, and so do the reserved words, the HALT-mode
// words that another word's text stands for, and instructions cut off by the image's end.
std::optional<SourceInstruction> InstructionAt(uint32_t address, uint32_t end)
{
    const uint16_t first = ImageWord(address);
    const MnemonicRow& row = FindMnemonic(first);
    if (row.Kind == KindIllop)
        return std::nullopt;
    const DisassembledInstruction ins = DisassembleInstruction(uint16_t(address));
    const uint32_t length = uint16_t(EffectiveAddress - address);
    if (address + length > end)
        return std::nullopt;
    for (uint32_t k = 0; k < length; k += 2) {
        EffectiveAddress = uint16_t(address + k);
        if (ReadLocation().Word() != ImageWord(address + k))
            return std::nullopt;
    }
    std::string text = ins.Mnemonic;
    text.erase(text.find_last_not_of(' ') + 1);
    if (!ins.Operands.empty() || row.Kind == KindFlags)
        text += ' ' + ins.Operands;
    std::vector<uint16_t> words;
    if (!AssembleSourceLine(text, uint16_t(address), Radix, words) || 2 * words.size() != length)
        return std::nullopt;
    for (size_t k = 0; k < words.size(); ++k)
        if (words[k] != ImageWord(address + 2 * k))
            return std::nullopt;
    return SourceInstruction{text, length};
}

} // namespace

std::string SourceListing(uint16_t from, uint32_t end)
{
    std::string out = "; written by pv27-dis --source; pv27-as assembles it back to the same bytes\n";
    out += Indent;
    out += ".radix " + std::to_string(Radix) + '\n';
    out += Indent;
    out += ".org " + WordToText(from, '0') + '\n';
    uint32_t address = from;
    while (address < end) {
        if (end - address == 1) {
            out += SourceLine(".byte " + ByteToText(Memory[address], '0'), address);
            break;
        }
        if (const auto ins = InstructionAt(address, end)) {
            out += SourceLine(ins->Text, address);
            address += ins->Length;
        } else {
            out += SourceLine(".word " + WordToText(ImageWord(address), '0'), address);
            address += 2;
        }
    }
    return out;
}

/*
 * Builds each trace line in two halves around one processor step. BeforeStep disassembles the
 * instruction at PC before the step can change memory or registers, and AfterStep appends the
 * registers and flags and ends the line. The halves are tied by pending and lineStart, so
 * AfterStep writes only after a BeforeStep that began a line. Finished lines gather in buffer and
 * go to the sink once 64 KB are reached; the rest waits for a call of Flush.
 */
#include "InstructionTrace.h"

#include "Numbers.h"
#include "Pdp11dis.h"
#include "ProcessorState.h"

namespace {

constexpr int OperandsWidth = 20;

constexpr const char* RegisterNames[] = {" r0=", " r1=", " r2=", " r3=", " r4=", " r5=", " sp=", " pc="};

struct FlagLetter {
    char Letter;
    uint16_t Mask;
};
constexpr FlagLetter PswFlags[] = {{'T', FlagT}, {'N', FlagN}, {'Z', FlagZ}, {'V', FlagV}, {'C', FlagC}};

void Pad(std::string& text, size_t width)
{
    if (text.size() < width)
        text.append(width - text.size(), ' ');
}

// A HALT request executes HALT in place of the instruction at PC, which stays unfetched.
class HaltWord final : public WordSource {
public:
    uint16_t ReadWord(uint16_t) const override { return 0; }
};

} // namespace

constexpr size_t FlushSize = 64 * 1024;

InstructionTrace::InstructionTrace(Sink sink, int64_t limit, const SymbolTable* symbols)
    : sink(std::move(sink)), limit(limit), symbols(symbols)
{
    buffer.reserve(FlushSize + 512);
}

bool InstructionTrace::Flush()
{
    // After one failed write the sink is not called again, but the buffer is still emptied so that
    // it cannot keep growing.
    if (!buffer.empty() && !failed)
        failed = !sink(buffer);
    buffer.clear();
    return !failed;
}

void InstructionTrace::BeforeStep()
{
    if (pending)
        buffer.resize(lineStart); // a step that ended in no AfterStep leaves no half line
    pending = false;
    if (LimitReached())
        return;
    const ProcessorState state = CurrentProcessorState();
    if (state == ProcessorState::ClockStopped || state == ProcessorState::Waiting)
        return;
    pending = true;
    const uint16_t address = PC.Word();
    const bool haltRequest = state == ProcessorState::HaltRequest;
    const BusWords bus;
    const HaltWord halt;
    const WordSource& words = haltRequest ? static_cast<const WordSource&>(halt) : bus;
    const DisassembledInstruction ins = DisassembleInstruction(address, words, symbols);

    lineStart = buffer.size();
    std::string& line = buffer;
    // The length is cut to 16 bits before halving, so it survives a wrap of the address: from FFFE
    // to Next 0002 is 4 bytes, 2 words.
    AppendAddressAndWords(line, address, words, haltRequest ? 1 : uint16_t(ins.Next - address) / 2);
    const size_t column = line.size();
    line += ins.Mnemonic;
    Pad(line, column + ListingMnemonicWidth);
    line += haltRequest ? std::string("(HALT request)") : ins.Operands;
    Pad(line, column + ListingMnemonicWidth + OperandsWidth);
}

void InstructionTrace::AfterStep()
{
    if (!pending)
        return;
    pending = false;
    std::string& line = buffer;
    for (unsigned r = 0; r < 8; ++r) {
        line += RegisterNames[r];
        line += WordToText(RegisterCell(r).Word(), '0');
    }
    line += " psw=";
    line += WordToText(PSW, '0');
    line += ' ';
    for (const FlagLetter& flag : PswFlags)
        line += (PSW & flag.Mask) ? flag.Letter : '-';
    line += '\n';
    // BeforeStep begins no line once the limit is reached, so lines passes this value once and the
    // note appears once.
    if (++lines == limit)
        line += "; the trace stops here: its limit of " + std::to_string(limit) + " lines is reached\n";
    if (buffer.size() >= FlushSize)
        Flush();
}

// Looking at the machine for the client: the call stack, the registers, memory, the disassembly and
// expressions of the debug console.
#include "Session.h"

#include "Base64.h"
#include "core/Def.h"
#include "debugger/MachinePeek.h"
#include "debugger/Numbers.h"
#include "debugger/Pdp11dis.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>

namespace Dap {

namespace {

// The variables' references: the registers, the PSW's flags, and the counters.
constexpr int RegistersRef = 1;
// Scopes does not list this reference. The PSW row among the registers carries it, so the flags
// unfold beneath that row.
constexpr int FlagsRef = 2;
constexpr int CountersRef = 3;

struct FlagBit {
    const char* Name;
    uint16_t Mask;
};
// Variables shows these names and SetVariable compares with them exactly, so a change here changes
// both.
constexpr FlagBit Flags[] = {{"C", FlagC}, {"V", FlagV}, {"Z", FlagZ}, {"N", FlagN}, {"T", FlagT}, {"HALT mode", HaltModeBit}};

// The index is the register's number, so SP must stay at 6 and PC at 7, as in RegisterNumber.
constexpr const char* RegisterNames[] = {"R0", "R1", "R2", "R3", "R4", "R5", "SP", "PC"};

// Lets the disassembler read its words through PeekWord, the same way Evaluate looks at memory.
class PeekWords final : public WordSource {
public:
    uint16_t ReadWord(uint16_t address) const override { return PeekWord(address); }
};

std::string Lower(std::string text)
{
    for (char& c : text)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string Trimmed(const std::string& text)
{
    const size_t start = text.find_first_not_of(" \t");
    if (start == std::string::npos)
        return "";
    return text.substr(start, text.find_last_not_of(" \t") - start + 1);
}

// A register by name (r0..r7, sp, pc), -1 for none.
int RegisterNumber(const std::string& name)
{
    const std::string n = Lower(name);
    if (n == "sp")
        return 6;
    if (n == "pc")
        return 7;
    if (n.size() == 2 && n[0] == 'r' && n[1] >= '0' && n[1] <= '7')
        return n[1] - '0';
    return -1;
}

// Whether the client may write the byte at address: RAM and the display memory; the ROM image, the
// I/O registers and the addresses that answer nothing are not memory one can edit.
bool Writable(uint16_t address)
{
    // The display memory is seen from 0x0080 on; PokeByte subtracts the same base, so the two must
    // change together.
    return IsRamAddress(address) || (address >= 0x0080 && address < 0x0080 + DisplayRamSize);
}

// Call it only for an address that Writable accepts: whatever is not RAM is taken as display
// memory, and another address would index outside DisplayRam.
void PokeByte(uint16_t address, uint8_t value)
{
    if (IsRamAddress(address))
        Memory[address] = value;
    else
        DisplayRam[address - 0x0080] = value;
}

} // namespace

std::string HexWord(uint16_t value)
{
    // A 16-bit value takes four digits and the closing zero, so eight characters are enough.
    char text[8];
    std::snprintf(text, sizeof text, "%04X", value);
    return text;
}

// Turns what the client wrote into an address, and serves the other requests for plain values too.
// Names of the firmware come first, so a symbol that looks like a number wins over the number.
// Otherwise "0x1F" is 31, "100." is decimal 100, and bare digits are read in Radix.
uint16_t Session::Address(const std::string& written) const
{
    const std::string text = Trimmed(written);
    if (text.empty())
        Fail("an address is missing");
    if (const auto named = program.Symbols.Find(text))
        return *named;
    std::string_view digits = text;
    int radix = Radix;
    if (digits.starts_with("0x") || digits.starts_with("0X")) {
        digits.remove_prefix(2);
        radix = 16;
    } else if (digits.ends_with(".")) {
        digits.remove_suffix(1);
        radix = 10;
    }
    unsigned value = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value, radix);
    // The empty test catches "0x" or "." with nothing left after the mark. A sign, trailing
    // characters or a value above FFFF is refused as well.
    if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size() || value > 0xFFFF)
        Fail("'" + text + "' is neither an address nor a name of the firmware");
    return uint16_t(value);
}

void Session::StackTrace(const nlohmann::json& request, nlohmann::json& body)
{
    const std::vector<CallFrame> calls = engine.CallStack();
    // Frame 0 is where PC is, in the innermost routine; each further frame is where the routine
    // of the frame before was called (or trapped, or stopped for HALT mode).
    struct Shown {
        std::string Name;
        uint16_t Pc;
    };
    std::vector<Shown> shown;
    // A routine without a name is shown by its address, and a trap or a HALT mode entry gets a
    // prefix that says how it was reached.
    auto routineName = [&](size_t i) {
        const CallFrame& call = calls[i];
        std::string name = call.Name.empty() ? HexWord(call.Frame.Routine) : call.Name;
        if (call.Frame.What == StackFrame::Kind::Trap)
            return "trap " + HexWord(call.Frame.Vector) + ": " + name;
        if (call.Frame.What == StackFrame::Kind::HaltMode)
            return "HALT mode: " + name;
        return name;
    };
    uint16_t pc = PC.Word();
    // The engine's list has the innermost call last, so it is walked backwards, and each frame
    // hands its call site to the next as that one's position. With PC at 0400 in B, called at 0300
    // in A, called at 0200, the frames are B at 0400, A at 0300 and the firmware at 0200.
    for (size_t i = calls.size(); i-- > 0;) {
        shown.push_back({routineName(i), pc});
        pc = calls[i].Frame.CallSite;
    }
    // The outermost frame belongs to no call, so there is always at least one frame, even with an
    // empty call stack.
    shown.push_back({"firmware", pc});
    const nlohmann::json& arguments = request.value("arguments", nlohmann::json::object());
    // The client may ask for the stack in pages, and levels 0 or missing means the rest. Of 5
    // frames, startFrame 2 with levels 2 gives frames 2 and 3. A start past the end gives an empty
    // list.
    const size_t start = std::min<size_t>(arguments.value("startFrame", 0), shown.size());
    const size_t levels = arguments.value("levels", 0);
    const size_t end = levels == 0 ? shown.size() : std::min(shown.size(), start + levels);
    nlohmann::json frames = nlohmann::json::array();
    for (size_t i = start; i < end; ++i) {
        // The id is the position in the whole stack, not in the page, so it does not depend on how
        // the client pages.
        nlohmann::json frame = {{"id", i},
                                {"name", shown[i].Name},
                                {"line", 0},
                                {"column", 0},
                                {"instructionPointerReference", "0x" + HexWord(shown[i].Pc)}};
        if (const SourceLine* at = program.Lines.At(shown[i].Pc)) {
            frame["source"] = SourceOf(at->File);
            frame["line"] = at->Line;
            frame["column"] = 1;
        } else {
            frame["presentationHint"] = "subtle";
        }
        frames.push_back(std::move(frame));
    }
    body = {{"stackFrames", frames}, {"totalFrames", shown.size()}};
}

// The frame asked about is ignored: the registers shown are the machine's current ones, whichever
// frame is selected.
void Session::Scopes(const nlohmann::json&, nlohmann::json& body)
{
    body = {{"scopes",
             {{{"name", "Registers"}, {"presentationHint", "registers"}, {"variablesReference", RegistersRef}, {"expensive", false}},
              {{"name", "Counters"}, {"variablesReference", CountersRef}, {"expensive", false}}}}};
}

void Session::Variables(const nlohmann::json& request, nlohmann::json& body)
{
    const int ref = request.at("arguments").at("variablesReference").get<int>();
    nlohmann::json list = nlohmann::json::array();
    if (ref == RegistersRef) {
        for (unsigned n = 0; n < 8; ++n) {
            const uint16_t value = RegisterCell(n).Word();
            nlohmann::json v = {{"name", RegisterNames[n]}, {"value", WordToText(value, '0')}, {"variablesReference", 0}};
            // SP and PC hold addresses, so the client gets a reference from which it can open the
            // memory there.
            if (n >= 6)
                v["memoryReference"] = "0x" + HexWord(value);
            list.push_back(std::move(v));
        }
        list.push_back({{"name", "PSW"}, {"value", WordToText(PSW, '0')}, {"variablesReference", FlagsRef}});
    } else if (ref == FlagsRef) {
        for (const FlagBit& flag : Flags)
            list.push_back({{"name", flag.Name}, {"value", (PSW & flag.Mask) ? "1" : "0"}, {"variablesReference", 0}});
    } else if (ref == CountersRef) {
        const Moment counted = engine.Counters();
        list.push_back({{"name", "instructions"}, {"value", std::to_string(counted.Instructions)}, {"variablesReference", 0}});
        list.push_back({{"name", "time units"}, {"value", std::to_string(counted.Units)}, {"variablesReference", 0}});
        list.push_back({{"name", "step"}, {"value", std::to_string(engine.Now().Step)}, {"variablesReference", 0}});
    } else {
        Fail("no such variables");
    }
    body = {{"variables", list}};
}

void Session::SetVariable(const nlohmann::json& request, nlohmann::json& body)
{
    // Registers are changed only while the firmware stands still, since a running one would be
    // using them at the same time.
    if (running)
        Fail("pause the firmware first");
    const nlohmann::json& arguments = request.at("arguments");
    const int ref = arguments.at("variablesReference").get<int>();
    const std::string name = arguments.at("name").get<std::string>();
    // The value is read by the same rules as an address, so a symbol's name or "10." works here
    // too, and nothing above FFFF gets through.
    const uint16_t value = Address(arguments.at("value").get<std::string>());
    if (ref == RegistersRef && name == "PSW") {
        PSW = value;
        body = {{"value", WordToText(PSW, '0')}, {"variablesReference", FlagsRef}};
        return;
    }
    if (ref == RegistersRef) {
        // RegisterNumber ignores case and also knows "r6" and "r7", so more spellings are taken
        // than Variables shows.
        const int n = RegisterNumber(name);
        if (n < 0)
            Fail("no register " + name);
        RegisterCell(unsigned(n)).SetWord(value);
        body = {{"value", WordToText(value, '0')}};
        return;
    }
    if (ref == FlagsRef) {
        for (const FlagBit& flag : Flags) {
            if (name != flag.Name)
                continue;
            if (value > 1)
                Fail("a flag is 0 or 1");
            // Only the bit of the named flag changes; the other bits of the PSW are kept.
            PSW = uint16_t(value ? PSW | flag.Mask : PSW & ~flag.Mask);
            body = {{"value", value ? "1" : "0"}};
            return;
        }
    }
    Fail("'" + name + "' cannot be set");
}

void Session::ReadMemory(const nlohmann::json& request, nlohmann::json& body)
{
    const nlohmann::json& arguments = request.at("arguments");
    // The sum is signed and wide, so an offset that leads below 0 or past FFFF stays recognisable
    // as such and does not wrap round to a valid address.
    const int64_t start = int64_t(Address(arguments.at("memoryReference").get<std::string>())) + arguments.value("offset", 0);
    const int64_t count = arguments.at("count").get<int64_t>();
    if (count < 0)
        Fail("count: not negative");
    // What lies outside the 64 KiB address space is unreadable.
    const int64_t first = std::clamp<int64_t>(start, 0, 0x10000);
    // Four bytes from FFFE give first FFFE and last 10000: two bytes are read and two are reported
    // as unreadable.
    const int64_t last = std::clamp<int64_t>(start + count, 0, 0x10000);
    std::vector<uint8_t> bytes;
    for (int64_t a = first; a < last; ++a)
        bytes.push_back(PeekByte(uint16_t(a)));
    // first can be 0x10000 when the range lies past the end, and the mask then shows it as 0000.
    body = {{"address", "0x" + HexWord(uint16_t(first & 0xFFFF))}, {"data", EncodeBase64(bytes)}};
    if (int64_t(bytes.size()) < count)
        body["unreadableBytes"] = count - int64_t(bytes.size());
}

void Session::WriteMemory(const nlohmann::json& request, nlohmann::json& body)
{
    if (running)
        Fail("pause the firmware first");
    const nlohmann::json& arguments = request.at("arguments");
    const int64_t start = int64_t(Address(arguments.at("memoryReference").get<std::string>())) + arguments.value("offset", 0);
    const auto data = DecodeBase64(arguments.at("data").get<std::string>());
    if (!data)
        Fail("data: not base64");
    // Counts how many bytes from the start can be written before any is touched. Without
    // allowPartial a single bad byte therefore fails the request with memory unchanged; with it,
    // the part before that byte is written and bytesWritten tells how much.
    int64_t writable = 0;
    while (writable < int64_t(data->size()) && start + writable <= 0xFFFF && Writable(uint16_t(start + writable)))
        ++writable;
    if (writable < int64_t(data->size()) && !arguments.value("allowPartial", false))
        Fail("only the RAM and the display memory can be written: " + HexWord(uint16_t(start + writable)) + " is not");
    for (int64_t i = 0; i < writable; ++i)
        PokeByte(uint16_t(start + i), (*data)[size_t(i)]);
    body = {{"offset", 0}, {"bytesWritten", writable}};
    // Tells the client that memory changed, so that its other views of the range can be read
    // again.
    Event("memory", {{"memoryReference", "0x" + HexWord(uint16_t(start))}, {"offset", 0}, {"count", writable}});
}

void Session::Disassemble(const nlohmann::json& request, nlohmann::json& body)
{
    const nlohmann::json& arguments = request.at("arguments");
    const int64_t base = int64_t(Address(arguments.at("memoryReference").get<std::string>())) + arguments.value("offset", 0);
    const int64_t skip = arguments.value("instructionOffset", 0);
    const int64_t count = arguments.at("instructionCount").get<int64_t>();
    if (count < 0 || count > 0x10000)
        Fail("instructionCount: 0 to 65536");
    const bool names = arguments.value("resolveSymbols", true);
    const PeekWords words;
    // Instructions are 2 to 6 bytes long: the starts before base are found by disassembling from
    // far enough before it that the decoding has fallen into step with the instructions at base.
    std::vector<int64_t> starts;
    if (skip < 0) {
        // Going back n instructions takes at most 6 * n bytes, and 16 more give the decoding room
        // to fall into step. For base 0100 and skip -4 it starts at 00D8. Near address 0 the
        // window is cut short and may hold too few starts.
        int64_t a = std::max<int64_t>(0, base + 6 * skip - 16);
        while (a < base) {
            starts.push_back(a);
            // The mask keeps the length right when Next wraps past FFFF, and the minimum of 2
            // makes sure the loop moves on.
            a += std::max<int64_t>(2, (DisassembleInstruction(uint16_t(a), words).Next - uint16_t(a)) & 0xFFFF);
        }
        // Decoding that passes base without hitting it gave wrong starts. They are replaced by
        // consecutive words that end just before base: three starts become base - 6, base - 4 and
        // base - 2.
        if (a != base) // out of step: plain words then
            for (int64_t i = 0; i < int64_t(starts.size()); ++i)
                starts[size_t(i)] = base - 2 * (int64_t(starts.size()) - i);
    }
    int64_t address = base;
    if (skip < 0) {
        // starts is in rising order with the nearest to base last, so the wanted one is counted
        // from the end. If fewer are known than asked for, the loop below goes back one word for
        // each that is missing, possibly below 0.
        const int64_t back = std::min<int64_t>(-skip, int64_t(starts.size()));
        address = back > 0 ? starts[starts.size() - size_t(back)] : base;
        for (int64_t i = back; i < -skip; ++i)
            address -= 2; // before the known starts: words
    } else {
        for (int64_t i = 0; i < skip && address <= 0xFFFF; ++i)
            address += std::max<int64_t>(2, (DisassembleInstruction(uint16_t(address), words).Next - uint16_t(address)) & 0xFFFF);
    }
    nlohmann::json list = nlohmann::json::array();
    for (int64_t i = 0; i < count; ++i) {
        // A place outside the address space still gets an entry, marked invalid, because the
        // client expects exactly count instructions and places them by position.
        if (address < 0 || address > 0xFFFF) {
            list.push_back({{"address", "0x" + HexWord(uint16_t(address & 0xFFFF))}, {"instruction", ""}, {"presentationHint", "invalid"}});
            address += 2;
            continue;
        }
        const uint16_t at = uint16_t(address);
        const DisassembledInstruction ins = DisassembleInstruction(at, words, names ? &program.Symbols : nullptr);
        // The cast undoes the wrap at the top of memory: an instruction at FFFE with Next 0000 has
        // size 2.
        const int size = int(std::max<int>(2, uint16_t(ins.Next - at)));
        std::string bytes;
        // Shows the instruction's words in memory order, with a blank before each but the first.
        for (int k = 0; k < size; k += 2)
            bytes += (k ? " " : "") + WordToText(words.ReadWord(uint16_t(at + k)), '0');
        std::string text = ins.Mnemonic;
        // The mnemonic may come padded with blanks; they are cut so that one blank stands before
        // the operands.
        while (!text.empty() && text.back() == ' ')
            text.pop_back();
        if (!ins.Operands.empty())
            text += " " + ins.Operands;
        nlohmann::json line = {{"address", "0x" + HexWord(at)}, {"instruction", text}, {"instructionBytes", bytes}};
        if (const std::string_view name = program.Symbols.NameAt(at); !name.empty())
            line["symbol"] = std::string(name);
        if (const SourceLine* source = program.Lines.At(at)) {
            line["location"] = SourceOf(source->File);
            line["line"] = source->Line;
        }
        list.push_back(std::move(line));
        address += size;
    }
    body = {{"instructions", list}};
}

// The forms are tried from the most special to the most general, and the first that fits answers.
// Console commands come first and count only in the "repl" context, so a hover or a watch cannot
// type or press keys. What is left over goes to Address, which fails for text it cannot read.
void Session::Evaluate(const nlohmann::json& request, nlohmann::json& body)
{
    const nlohmann::json& arguments = request.at("arguments");
    const std::string expression = Trimmed(arguments.at("expression").get<std::string>());
    const std::string context = arguments.value("context", "");
    if (context == "repl" && (expression.starts_with("type ") || expression == "type")) {
        // A bare "type" has 4 characters, and substr(5) would throw on it, so it passes an empty
        // text. "type run" passes "run".
        TypeText(expression.size() > 5 ? expression.substr(5) : "");
        body = {{"result", running ? "typing" : "typed when the firmware runs on"}, {"variablesReference", 0}};
        return;
    }
    if (context == "repl" && expression.starts_with("key ")) {
        PressKey(Trimmed(expression.substr(4)));
        body = {{"result", running ? "pressed" : "pressed when the firmware runs on"}, {"variablesReference", 0}};
        return;
    }
    // Register names are tested before symbols, so a symbol called "r1" is hidden by the register
    // here.
    if (const int n = RegisterNumber(expression); n >= 0) {
        body = {{"result", WordToText(RegisterCell(unsigned(n)).Word(), '0')}, {"variablesReference", 0}};
        return;
    }
    if (Lower(expression) == "psw") {
        body = {{"result", WordToText(PSW, '0')}, {"variablesReference", FlagsRef}};
        return;
    }
    const bool byte = expression.starts_with("b[") || expression.starts_with("B[");
    if ((byte || expression.starts_with("[")) && expression.ends_with("]")) {
        const size_t open = expression.find('[');
        // Takes what stands between the brackets: in "b[0x100]" the bracket is at 1 and the size
        // is 8, so 5 characters from position 2 give "0x100". The text inside may again be a
        // symbol's name.
        const uint16_t address = Address(expression.substr(open + 1, expression.size() - open - 2));
        const uint16_t value = byte ? PeekByte(address) : PeekWord(address);
        body = {{"result", byte ? ByteToText(value, '0') : WordToText(value, '0')},
                {"variablesReference", 0},
                {"memoryReference", "0x" + HexWord(address)}};
        return;
    }
    // A name or a number: the address, and the word there.
    const uint16_t address = Address(expression);
    body = {{"result", WordToText(address, '0') + " ([" + WordToText(address, '0') + "] = " + WordToText(PeekWord(address), '0') + ")"},
            {"variablesReference", 0},
            {"memoryReference", "0x" + HexWord(address)}};
}

} // namespace Dap

// Processor state vectors: each case gives a starting state and a number of steps; the answer is the
// state after them. The format is described in docs/state-vectors.md.
#include "Vectors.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <set>
#include <stdexcept>
#include <string_view>
#include <utility>

#include <sys/stat.h>

#include <nlohmann/json.hpp>

#include "core/Cpu.h"
#include "core/Def.h"

namespace {

using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json; // results keep the documented key order

constexpr int64_t MaxSteps = 10'000'000;
constexpr int64_t MaxWord = 0xFFFF;
constexpr int64_t MaxMemAddress = MemorySize - 2; // the last word of the memory array

// The optional members start with the values a case gets when its initial object leaves their keys
// out; ParseCase overwrites only what is present.
struct VectorCase {
    std::string name;
    std::array<uint16_t, 8> regs{};
    uint16_t psw = 0;
    // Even address and word, in file order. An address may be listed twice: RunCase writes the
    // pairs in turn, so the last one holds.
    std::vector<std::pair<uint16_t, uint16_t>> mem;
    uint16_t cpc = 0;
    uint16_t cps = 0;
    uint16_t control = ControlAfterReset;
    uint16_t ramSize = MaxRamSize;
    int64_t steps = 0;
};

// Carries the place and the reason, such as "initial.psw: expected an integer". RunVectors puts
// the case's label in front and ends the run.
struct CaseError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

int64_t Integer(const Json& value, const std::string& what, int64_t least, int64_t most)
{
    // A number written as 3.0 is a float to the parser and is refused here, even though its value
    // is whole.
    if (!value.is_number_integer())
        throw CaseError(what + ": expected an integer");
    // An unsigned value is compared before any conversion to signed: 18446744073709551615 read as
    // int64_t would be -1. This branch does not test least, so it relies on callers passing a
    // least of 0 or below.
    const bool inRange = value.is_number_unsigned() ? value.get<uint64_t>() <= uint64_t(most)
                                                    : value.get<int64_t>() >= least && value.get<int64_t>() <= most;
    if (!inRange)
        throw CaseError(what + ": " + value.dump() + " is outside " + std::to_string(least) + ".." +
                        std::to_string(most));
    return value.get<int64_t>();
}

uint16_t Word(const Json& value, const std::string& what) { return uint16_t(Integer(value, what, 0, MaxWord)); }

// Unknown keys are refused as well as missing ones, so a misspelt optional key stops the case
// instead of quietly leaving the default in place.
void CheckKeys(const Json& object, const std::string& what, const std::set<std::string>& allowed,
               const std::set<std::string>& required)
{
    if (!object.is_object())
        throw CaseError(what + ": expected an object");
    for (const auto& [key, value] : object.items())
        if (!allowed.count(key))
            throw CaseError(what + ": unknown key \"" + key + "\"");
    for (const std::string& key : required)
        if (!object.contains(key))
            throw CaseError(what + ": missing \"" + key + "\"");
}

// As the settings are read at start-up: the low 16 bits of the number, limited as the machine
// limits a RAM size.
uint16_t ReadRamSize(const Json& value)
{
    if (!value.is_number_integer())
        throw CaseError("initial.ram_size: expected an integer");
    // The cast wraps instead of refusing: 65537 becomes 1 and -1 becomes 65535, and LimitRamSize
    // then gets that value.
    return LimitRamSize(value.is_number_unsigned() ? uint16_t(value.get<uint64_t>()) : uint16_t(value.get<int64_t>()));
}

VectorCase ParseCase(const Json& c)
{
    // This has to come before the lookups below: operator[] on a const Json object needs the key
    // to exist. The same holds for initial and its two required keys.
    CheckKeys(c, "case", {"name", "initial", "steps"}, {"name", "initial", "steps"});
    VectorCase v;
    if (!c["name"].is_string())
        throw CaseError("name: expected a string");
    v.name = c["name"].get<std::string>();
    v.steps = Integer(c["steps"], "steps", 0, MaxSteps);

    const Json& initial = c["initial"];
    CheckKeys(initial, "initial", {"regs", "psw", "mem", "cpc", "cps", "control", "ram_size"}, {"regs", "psw"});
    const Json& regs = initial["regs"];
    if (!regs.is_array() || regs.size() != 8)
        throw CaseError("initial.regs: expected 8 integers (R0..R5, SP, PC)");
    for (size_t n = 0; n < 8; ++n)
        v.regs[n] = Word(regs[n], "initial.regs[" + std::to_string(n) + "]");
    v.psw = Word(initial["psw"], "initial.psw");
    if (initial.contains("mem")) {
        const Json& mem = initial["mem"];
        if (!mem.is_array())
            throw CaseError("initial.mem: expected an array of [address, word] pairs");
        for (size_t i = 0; i < mem.size(); ++i) {
            const std::string what = "initial.mem[" + std::to_string(i) + "]";
            if (!mem[i].is_array() || mem[i].size() != 2)
                throw CaseError(what + ": expected a pair [address, word]");
            const auto address = uint16_t(Integer(mem[i][0], what + " address", 0, MaxMemAddress));
            // RunCase compares and reports memory in words at even addresses, so an odd address
            // would overlap two of its entries.
            if (address & 1)
                throw CaseError(what + ": the address must be even");
            v.mem.emplace_back(address, Word(mem[i][1], what + " word"));
        }
    }
    if (initial.contains("cpc"))
        v.cpc = Word(initial["cpc"], "initial.cpc");
    if (initial.contains("cps"))
        v.cps = Word(initial["cps"], "initial.cps");
    if (initial.contains("control"))
        v.control = Word(initial["control"], "initial.control");
    if (initial.contains("ram_size"))
        v.ramSize = ReadRamSize(initial["ram_size"]);
    return v;
}

// Runs the case on a machine as at program start (no reset) and returns its result.
OrderedJson RunCase(const VectorCase& v)
{
    // Clearing comes first, since all that follows is laid over the cleared machine. There is one
    // machine for all cases, and this keeps one case's state out of the next.
    ClearMachine();
    SetRamSize(v.ramSize);
    for (unsigned n = 0; n < 8; ++n)
        RegisterCell(n).SetWord(v.regs[n]);
    PSW = v.psw;
    CPC = v.cpc;
    CPS = v.cps;
    ControlRegister.SetWord(v.control);
    // The set keeps the result's addresses ascending and lists each once, even when a word is both
    // given in the case and changed by the run.
    std::set<uint32_t> reported;
    for (auto [address, word] : v.mem) {
        Cell{Memory + address}.SetWord(word);
        reported.insert(address);
    }
    // Copied after the case's own words are written, so that only what the steps change counts as
    // a difference. A given word is reported even if untouched; any other word that changes and
    // returns to its starting value is not.
    const std::vector<uint8_t> start(Memory, Memory + MemorySize);

    int64_t units = 0;
    for (int64_t i = 0; i < v.steps; ++i)
        units += CpuStep();

    for (uint32_t address = 0; address < MemorySize; address += 2)
        if (Memory[address] != start[address] || Memory[address + 1] != start[address + 1])
            reported.insert(address);
    OrderedJson mem = OrderedJson::array();
    for (uint32_t address : reported)
        mem.push_back({address, Cell{Memory + address}.Word()});

    OrderedJson result;
    result["name"] = v.name;
    // Indexing creates the "final" entry in place, between "name" and "units", and PutFinalState
    // fills it.
    PutFinalState(result["final"], &mem);
    result["units"] = units;
    return result;
}

// Names come from the file: quoted and escaped so that no control character reaches the terminal.
std::string Quoted(const std::string& text) { return Json(text).dump(-1, ' ', false, Json::error_handler_t::replace); }

// Works on the raw JSON, because the case may have failed before it had a usable name. The index
// counts from 0.
std::string CaseLabel(const Json& c, size_t index)
{
    std::string label = "case " + std::to_string(index);
    if (c.is_object() && c.contains("name") && c["name"].is_string())
        label += " (" + Quoted(c["name"].get<std::string>()) + ")";
    return label;
}

// Whole files are parsed at once, at about sixteen times their size; no set of cases needs more.
constexpr size_t MaxInputBytes = 16u << 20;
// Cases lie four arrays and objects deep; a deeper input is not a set of cases, and one of
// millions of brackets would take gigabytes to parse.
constexpr int MaxNesting = 16;

// Reads at most MaxInputBytes; empty when it worked, else the one-line reason.
std::string ReadLimited(std::istream& in, std::string& text)
{
    char chunk[1 << 16];
    // The last, short chunk sets the stream's fail state but still has bytes, so the loop tests
    // gcount instead of the stream. At exactly MaxInputBytes it reads once more, which tells a
    // full-size input from a larger one; the text passes the limit by at most one chunk.
    while (text.size() <= MaxInputBytes && in.read(chunk, sizeof chunk).gcount() > 0)
        text.append(chunk, size_t(in.gcount()));
    if (in.bad())
        return "cannot be read";
    if (text.size() > MaxInputBytes)
        return "is larger than 16 MiB; split the cases over several files";
    return {};
}

std::string ReadInput(const std::string& file, std::string& text)
{
    if (file == "-")
        return ReadLimited(std::cin, text);
    // A folder would throw while read, a device such as /dev/zero would never end.
    struct stat status {};
    if (stat(file.c_str(), &status) != 0)
        return "cannot be read";
    if (!S_ISREG(status.st_mode))
        return "is not a regular file";
    // Refuses a large file before reading any of it. ReadLimited still counts the bytes, as the
    // file may grow after this check.
    if (uint64_t(status.st_size) > MaxInputBytes)
        return "is larger than 16 MiB; split the cases over several files";
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return "cannot be read";
    return ReadLimited(in, text);
}

// A plain scan that must run before Json::parse, as the parse is what deep nesting makes costly.
// It does not check that brackets match.
bool NestedTooDeep(std::string_view text)
{
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // Skips the escaped character, so that \" does not end the string and brackets after
            // it are still taken as text.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // Sixteen open levels pass; the seventeenth ends the scan.
            if (++depth > MaxNesting)
                return true;
        } else if (c == ']' || c == '}') {
            // A surplus closer takes the depth below zero, which does no harm: the parser stops
            // with an error at that same closer.
            --depth;
        }
    }
    return false;
}

} // namespace

int RunVectors(const std::vector<std::string>& arguments)
{
    if (arguments.size() != 1) {
        std::fprintf(stderr, "pv27-run: --vectors takes one FILE (- for standard input)\n");
        return 2;
    }
    const std::string& file = arguments[0];
    std::string text;
    if (const std::string problem = ReadInput(file, text); !problem.empty()) {
        std::fprintf(stderr, "pv27-run: %s %s\n", Quoted(file).c_str(), problem.c_str());
        return 2;
    }
    if (NestedTooDeep(text)) {
        std::fprintf(stderr, "pv27-run: %s nests arrays and objects deeper than %d\n", Quoted(file).c_str(),
                     MaxNesting);
        return 2;
    }
    Json cases;
    try {
        cases = Json::parse(text);
    } catch (const Json::exception& e) {
        std::fprintf(stderr, "pv27-run: %s is not valid JSON: %s\n", Quoted(file).c_str(), e.what());
        return 2;
    }
    if (!cases.is_array()) {
        std::fprintf(stderr, "pv27-run: %s must hold a JSON array of cases\n", Quoted(file).c_str());
        return 2;
    }

    // Every case runs before anything is printed, so that a bad case leaves no partial array.
    std::string out = "[";
    for (size_t i = 0; i < cases.size(); ++i) {
        try {
            const OrderedJson result = RunCase(ParseCase(cases[i]));
            // One result per line, the comma ending the line before: two cases give "[", "A,", "B"
            // and "]" on four lines.
            out += i == 0 ? "\n" : ",\n";
            out += result.dump(-1, ' ', false, Json::error_handler_t::replace);
        } catch (const std::exception& e) {
            // The first bad case ends the run, and the results gathered so far are dropped with
            // out.
            std::fprintf(stderr, "pv27-run: %s: %s\n", CaseLabel(cases[i], i).c_str(), e.what());
            return 2;
        }
    }
    out += cases.empty() ? "]\n" : "\n]\n";
    // Output is buffered, so a full disk may show only at the flush; both calls must succeed for
    // exit status 0.
    if (std::fwrite(out.data(), 1, out.size(), stdout) != out.size() || std::fflush(stdout) != 0) {
        std::fprintf(stderr, "pv27-run: cannot write the results\n");
        return 2;
    }
    return 0;
}

void PutFinalState(OrderedJson& json, const OrderedJson* mem)
{
    OrderedJson regs = OrderedJson::array();
    for (unsigned n = 0; n < 8; ++n)
        regs.push_back(RegisterCell(n).Word());
    OrderedJson display = OrderedJson::array();
    // Only non-zero bytes are listed, as [index, byte] pairs; an index that is absent means 0.
    for (int i = 0; i < DisplayRamSize; ++i)
        if (DisplayRam[i] != 0)
            display.push_back({i, DisplayRam[i]});
    // The ordered JSON type keeps keys as inserted, so the order of these assignments is the order
    // in the output.
    json["regs"] = regs;
    json["psw"] = PSW;
    // Without mem the key is left out altogether, not written as null or an empty array.
    if (mem)
        json["mem"] = *mem;
    json["cpc"] = CPC;
    json["cps"] = CPS;
    json["control"] = ControlRegister.Word();
    json["display"] = display;
}

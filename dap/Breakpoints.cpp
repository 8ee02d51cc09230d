// Breakpoints as the client sets them: on source lines, on instructions, on data, and the
// exception filters; each becomes the engine's breakpoint or watchpoint.
#include "Session.h"

#include "debugger/Condition.h"

#include <charconv>

namespace Dap {

namespace {

// "N" or "==N": the Nth hit only; "%N": every Nth hit; "" always.
bool ParseHitCondition(std::string text, HitCount& count)
{
    // For a text of blanks alone the search gives npos, so the erase takes the whole text and it
    // counts as empty below.
    text.erase(0, text.find_first_not_of(" \t"));
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.pop_back();
    if (text.empty()) {
        count = {};
        return true;
    }
    // A bare number and "==" share the OnNth rule, so "5" and "==5" give the same count, while
    // "%5" switches to EveryNth.
    HitCount::Rule rule = HitCount::Rule::OnNth;
    std::string_view digits = text;
    if (digits.starts_with("==")) {
        digits.remove_prefix(2);
    } else if (digits.starts_with("%")) {
        rule = HitCount::Rule::EveryNth;
        digits.remove_prefix(1);
    }
    while (!digits.empty() && digits.front() == ' ')
        digits.remove_prefix(1);
    int64_t n = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
    // The end pointer must reach the end of the digits, so "3x" is refused, and n must be at least
    // 1, so "0" and "-2" are refused too. Text such as " ==  3 " arrives here as "3" and gives
    // {OnNth, 3}. On failure count is left as it was.
    if (ec != std::errc() || end != digits.data() + digits.size() || n < 1)
        return false;
    count = {rule, n};
    return true;
}

} // namespace

// A breakpoint's condition and hit condition as the engine takes them, or the message for the client.
static std::string ReadConditions(const nlohmann::json& wanted, const SymbolTable& symbols, Condition& when, HitCount& count)
{
    // An empty return means both parts were read. On any other return when may already hold a
    // parsed condition, so the callers use when and count only after an empty message.
    std::string error;
    when = Condition::Parse(wanted.value("condition", ""), error, &symbols);
    if (!error.empty())
        return "condition: " + error;
    if (!ParseHitCondition(wanted.value("hitCondition", ""), count))
        return "hit condition: expected N (stop at the Nth hit) or %N (every Nth hit)";
    return "";
}

// The request carries the full list for one source file, so the breakpoints set earlier for that
// path are removed from the engine before the new ones are added. Breakpoints in other files stay.
// One answer is pushed for each wanted entry, in the same order, because the client matches
// answers to its list by position.
void Session::SetBreakpoints(const nlohmann::json& request, nlohmann::json& body)
{
    const nlohmann::json& arguments = request.at("arguments");
    // The path is brought to the same normal form the line map uses, so that two spellings of a
    // file share one entry in sourceBreakpoints and a later request finds the old ids.
    const std::string path = LineMap::NormalPath(arguments.at("source").value("path", ""));
    for (int id : sourceBreakpoints[path])
        engine.Breakpoints().Remove(id);
    sourceBreakpoints[path].clear();
    nlohmann::json result = nlohmann::json::array();
    const bool known = program.Lines.HasFile(path);
    for (const nlohmann::json& wanted : arguments.value("breakpoints", nlohmann::json::array())) {
        const int line = wanted.at("line").get<int>();
        nlohmann::json answer = {{"verified", false}, {"line", line}};
        const auto placed = known ? program.Lines.Place(path, line) : std::nullopt;
        Condition when;
        HitCount count;
        // The order of these tests matters: placed is dereferenced in the last branch only, after
        // both the unknown file and the missing line have been ruled out. The conditions are read
        // last, so a line without code is reported before a wrong condition.
        if (!known) {
            answer["message"] = "this file is not part of the firmware";
        } else if (!placed) {
            answer["message"] = "no code at or after this line";
        } else if (const std::string error = ReadConditions(wanted, program.Symbols, when, count); !error.empty()) {
            answer["message"] = error;
        } else {
            const int id = engine.Breakpoints().Add(placed->Address, std::move(when), count);
            sourceBreakpoints[path].push_back(id);
            // The line sent back is the one where the breakpoint landed, not the one asked for, so
            // the client can move its marker.
            answer = {{"id", id}, {"verified", true}, {"line", placed->Line}, {"source", SourceOf(path)}, {"instructionReference", "0x" + HexWord(placed->Address)}};
        }
        result.push_back(std::move(answer));
    }
    body = {{"breakpoints", result}};
}

// Works as SetBreakpoints does, but with one list for the whole program: each request replaces the
// instruction breakpoints of the one before.
void Session::SetInstructionBreakpoints(const nlohmann::json& request, nlohmann::json& body)
{
    for (int id : instructionBreakpoints)
        engine.Breakpoints().Remove(id);
    instructionBreakpoints.clear();
    nlohmann::json result = nlohmann::json::array();
    for (const nlohmann::json& wanted : request.at("arguments").value("breakpoints", nlohmann::json::array())) {
        nlohmann::json answer = {{"verified", false}};
        Condition when;
        HitCount count;
        // The try is inside the loop so that an entry with a bad address or a missing
        // instructionReference gets its own message, while the entries after it are still handled.
        try {
            // Address also takes names of the firmware. The offset may be negative: "0x0100" with
            // offset -2 gives 00FE. The sum is cut to 16 bits.
            const uint16_t address = uint16_t(Address(wanted.at("instructionReference").get<std::string>()) +
                                              wanted.value("offset", 0));
            if (const std::string error = ReadConditions(wanted, program.Symbols, when, count); !error.empty()) {
                answer["message"] = error;
            } else {
                const int id = engine.Breakpoints().Add(address, std::move(when), count);
                instructionBreakpoints.push_back(id);
                answer = {{"id", id}, {"verified", true}, {"instructionReference", "0x" + HexWord(address)}};
            }
        } catch (const std::exception& e) {
            answer["message"] = e.what();
        }
        result.push_back(std::move(answer));
    }
    body = {{"breakpoints", result}};
}

void Session::SetExceptionBreakpoints(const nlohmann::json& request, nlohmann::json& body)
{
    // The filters are gathered in a fresh StopOn, so one missing from the list falls back to its
    // default instead of keeping its earlier setting. The engine's own copy is replaced after the
    // loop, so an unknown name leaves the current stops unchanged.
    DebugSession::StopOn stops;
    for (const nlohmann::json& filter : request.at("arguments").value("filters", nlohmann::json::array())) {
        const std::string name = filter.get<std::string>();
        if (name == "trap")
            stops.Trap = true;
        else if (name == "halt")
            stops.HaltMode = true;
        else if (name == "wait")
            stops.Wait = true;
        else
            Fail("no exception filter '" + name + "' (trap, halt, wait)");
    }
    engine.Stops() = stops;
    body = nlohmann::json::object();
}

// A data breakpoint's id names its range: "ADDRESS:BYTES" in hexadecimal and decimal.
void Session::DataBreakpointInfo(const nlohmann::json& request, nlohmann::json& body)
{
    const nlohmann::json& arguments = request.at("arguments");
    const std::string name = arguments.value("name", "");
    // A nonzero variablesReference means the name belongs to a row that Variables listed, such as
    // R0 or a flag. A null dataId tells the client that no data breakpoint can be set there.
    if (arguments.contains("variablesReference") && arguments["variablesReference"].get<int>() != 0) {
        body = {{"dataId", nullptr}, {"description", "a register is not memory: watch an address instead"}};
        return;
    }
    int bytes = arguments.value("bytes", 2);
    if (bytes < 1 || bytes > 0x10000)
        Fail("bytes: 1 to 65536");
    uint16_t address = 0;
    // An expression that is not an address is an ordinary answer here, with the reason as the
    // description, and not a failed request.
    try {
        address = Address(name);
    } catch (const std::exception& e) {
        body = {{"dataId", nullptr}, {"description", e.what()}};
        return;
    }
    // A range may not run past the end of the 64 KiB address space, so it is shortened: 4 bytes at
    // FFFE become 2, and the id is "FFFE:2". The size is at least 1 after this, since address is
    // at most FFFF.
    if (address + bytes > 0x10000)
        bytes = 0x10000 - address;
    body = {{"dataId", HexWord(address) + ":" + std::to_string(bytes)},
            {"description", std::to_string(bytes) + " bytes at " + HexWord(address)},
            {"accessTypes", {"read", "write", "readWrite"}},
            {"canPersist", true}};
}

// Replaces the earlier data breakpoints as a whole. The client sends back the ids made by
// DataBreakpointInfo, and as these hold the range itself, nothing needs to be remembered between
// the two requests.
void Session::SetDataBreakpoints(const nlohmann::json& request, nlohmann::json& body)
{
    for (int id : dataBreakpoints)
        engine.Watchpoints().Remove(id);
    dataBreakpoints.clear();
    nlohmann::json result = nlohmann::json::array();
    for (const nlohmann::json& wanted : request.at("arguments").value("breakpoints", nlohmann::json::array())) {
        nlohmann::json answer = {{"verified", false}};
        const std::string dataId = wanted.value("dataId", "");
        const size_t colon = dataId.find(':');
        unsigned address = 0, bytes = 0;
        // The colon is tested first because the two parses use its position. The address is read
        // as hexadecimal and the size as decimal, as DataBreakpointInfo writes them: "0100:16" is
        // 16 bytes from 0100.
        const bool good =
            colon != std::string::npos &&
            std::from_chars(dataId.data(), dataId.data() + colon, address, 16).ec == std::errc() &&
            std::from_chars(dataId.data() + colon + 1, dataId.data() + dataId.size(), bytes).ec == std::errc() &&
            address <= 0xFFFF && bytes >= 1 && address + bytes <= 0x10000;
        const std::string access = wanted.value("accessType", "write");
        // An access type that is missing or not known counts as a write.
        const WatchKind kind = access == "read"        ? WatchKind::Read
                               : access == "readWrite" ? WatchKind::ReadWrite
                                                       : WatchKind::Write;
        Condition when;
        HitCount count;
        if (!good) {
            answer["message"] = "not a data breakpoint of this debugger: '" + dataId + "'";
        } else if (const std::string error = ReadConditions(wanted, program.Symbols, when, count); !error.empty()) {
            answer["message"] = error;
        } else {
            // The engine takes the first and the last address, both included, hence the -1:
            // "1000:4" watches 1000 to 1003.
            const int id = engine.Watchpoints().Add(uint16_t(address), uint16_t(address + bytes - 1), kind, std::move(when), count);
            dataBreakpoints.push_back(id);
            // The client sees the id moved up by DataIdBase, while dataBreakpoints keeps the
            // engine's own id, which Remove needs at the next request.
            answer = {{"id", DataIdBase + id}, {"verified", true}};
        }
        result.push_back(std::move(answer));
    }
    body = {{"breakpoints", result}};
}

} // namespace Dap

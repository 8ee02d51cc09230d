/*
 * Turns the command line of a firmware run into a FirmwareOptions. ParseFirmwareOptions walks the
 * arguments in order and hands each value with a syntax of its own to a small parser, which adds
 * to the options or reports the mistake and returns false; the first mistake ends the walk with
 * status 2. Key and text input become press and release events in one list. Rules that involve two
 * options are checked after the walk, so the options may come in any order, and the events are
 * sorted by tick at the very end.
 */
#include "FirmwareOptions.h"

#include <QDir>
#include <algorithm>
#include <iterator>
#include <string_view>

#include "Arguments.h"
#include "KeyNames.h"
#include "core/Keyboard.h"
#include "host/CodePage1251.h"
#include "keypad/Keys.h"
#include "tools/cli/CommandLine.h"

namespace {

// "VALUE@TICK": the last '@' separates, so that a typed text may contain '@'.
bool SplitAt(const std::string& text, std::string& value, std::string& tick, const std::string& option)
{
    // "a@b@5" gives the value "a@b" and the tick "5". Either part may come out empty: "@5" passes
    // here with an empty value, and judging that is left to the caller.
    const size_t at = text.rfind('@');
    if (at == std::string::npos) {
        UsageError(option + ": expected VALUE@TICK, got '" + text + "'");
        return false;
    }
    value = text.substr(0, at);
    tick = text.substr(at + 1);
    return true;
}

// "TICK" or "TICK+TICKS" after the '@'.
bool ParseWhen(const std::string& when, int64_t& tick, int64_t& ticks, const std::string& option)
{
    // ticks is read as well as written: without a '+' it keeps the length the caller put in it, 1
    // for both --key and --type. "20+3" gives tick 20 and ticks 3; "20" leaves ticks alone.
    const size_t plus = when.find('+');
    if (!ParseCount(when.substr(0, plus), tick, option + " tick", MaxTicks))
        return false;
    if (plus != std::string::npos && !ParseCount(when.substr(plus + 1), ticks, option + " ticks", MaxTicks))
        return false;
    // "20+0" would put the release at the tick of the press, where releases are sorted first, so
    // the key would go down and stay down.
    if (ticks < 1) {
        UsageError(option + ": a key is held for at least 1 tick");
        return false;
    }
    return true;
}

// A key by its index or by its name (KeyNames.h). Digits are always an index: the digit keys go
// by their index or through --type.
bool ParseKeyName(const std::string& value, int64_t& index)
{
    // The test for empty is needed because all_of is true for an empty range. Digits are tried
    // before names, so "5" is the key with index 5 and not the one with 5 printed on it.
    if (!value.empty() && std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        if (!ParseCount(value, index, "--key index"))
            return false;
        // Indexes start at 1, so "0" is refused here; the 0 key itself has another number, which
        // the message for an unknown name lists.
        if (index < 1 || index > LastKey) {
            UsageError("--key: no key " + value + " (1.." + std::to_string(LastKey) + ")");
            return false;
        }
        return true;
    }
    if (const auto key = KeyByName(value)) {
        index = *key;
        return true;
    }
    UsageError("--key: no key named '" + value + "'; a key is its number 1.." + std::to_string(LastKey) +
               " (the digit keys by number: " + DigitKeyNumbers() + ") or one of: " + KeyNameList());
    return false;
}

// One press makes two events. "exe@10+3" gives a KeyDown at tick 10 and a KeyUp at tick 13, both
// for key 25.
bool ParseKey(const std::string& text, FirmwareOptions& options)
{
    std::string value, when;
    if (!SplitAt(text, value, when, "--key"))
        return false;
    // The 1 is the hold time that ParseWhen leaves in place when no "+TICKS" is given.
    int64_t index = 0, tick = 0, ticks = 1;
    if (!ParseKeyName(value, index) || !ParseWhen(when, tick, ticks, "--key"))
        return false;
    options.Events.push_back({tick, EventKind::KeyDown, int32_t(index)});
    // The release may fall after the last tick of the run; the check in ParseFirmwareOptions looks
    // only at presses.
    options.Events.push_back({tick + ticks, EventKind::KeyUp, int32_t(index)});
    return true;
}

// Each character goes down at its tick and up TICKS ticks later (default 1), through the window's
// character handling; the next one follows as long after, so that the firmware sees every key
// released before the next one. A character that no key types keeps its time, as in the window,
// and is named in a warning.
bool ParseType(const std::string& text, FirmwareOptions& options)
{
    std::string value, when;
    if (!SplitAt(text, value, when, "--type"))
        return false;
    // With "ab@10+3" the a goes down at 10 and up at 13, the b goes down at 16 and up at 19. An
    // empty text adds no events.
    int64_t tick = 0, ticks = 1;
    if (!ParseWhen(when, tick, ticks, "--type"))
        return false;
    // The argument is taken as UTF-8 and goes on character by character as code page 1251, which
    // is what a TypeChar event holds.
    const QString characters = QString::fromUtf8(value.data(), qsizetype(value.size()));
    std::string untypable;
    for (QChar c : characters) {
        const int code = UnicodeToCp1251(c.unicode());
        // A character outside the code page cannot be put into an event at all, so it ends the
        // parse; one that is in the code page but on no key only earns a warning.
        if (code < 0) {
            UsageError("--type: '" + QString(c).toStdString() + "' has no code page 1251 character");
            return false;
        }
        // A line feed is passed on without asking KeyOfCharacter, so it is never named in the
        // warning.
        if (code != '\n' && Keys::KeyOfCharacter(uint8_t(code)) == 0) {
            const std::string shown = "'" + QString(c).toStdString() + "'";
            // The quotes are part of the text searched for, so each character is listed once
            // however often it is typed.
            if (untypable.find(shown) == std::string::npos)
                untypable += (untypable.empty() ? "" : ", ") + shown;
        }
        options.Events.push_back({tick, EventKind::TypeChar, code});
        options.Events.push_back({tick + ticks, EventKind::TypeUp, 0});
        // One hold for the press and one for the gap after it. Without the gap the next press
        // would share a tick with this release, and the firmware would not see the key up in
        // between.
        tick += 2 * ticks;
    }
    if (!untypable.empty())
        options.Warnings.push_back("--type: no key types " + untypable + "; each takes its time with no key held");
    return true;
}

// "text", "png=FILE", each with an optional "@TICK": the '@' is a tick only when digits follow it,
// so that a file name may hold an '@'.
bool ParseLcd(const std::string& value, FirmwareOptions& options)
{
    LcdCapture capture;
    std::string what = value;
    const size_t at = value.rfind('@');
    if (at != std::string::npos && at + 1 < value.size() &&
        std::all_of(value.begin() + std::ptrdiff_t(at + 1), value.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        if (!ParseCount(value.substr(at + 1), capture.Tick, "--lcd tick", MaxTicks))
            return false;
        capture.AtEnd = false;
        what = value.substr(0, at);
    }
    // The size test sends a bare "png=" to the error below instead of resolving an empty name to
    // the folder itself.
    if (what.rfind("png=", 0) == 0 && what.size() > 4) {
        // Taken relative to the folder pv27-run was started in, not to --dir.
        capture.PngFile = QDir::current().absoluteFilePath(QString::fromStdString(what.substr(4)));
    } else if (what != "text") {
        UsageError("--lcd: unknown value '" + value + "' (text or png=FILE, each with an optional @TICK)");
        return false;
    }
    options.Captures.push_back(capture);
    return true;
}

// "ADDR:LEN": LEN decimal, the range within the 64 KiB of addresses.
bool ParseDump(const std::string& value, FirmwareOptions& options)
{
    // The start is still text here and may be a rom.sym name, so only LEN is checked: 1 to
    // 0x10000, the latter being all of memory from address 0. DumpText also needs start plus
    // length to stay within 0x10000.
    const size_t colon = value.rfind(':');
    if (colon == std::string::npos || colon == 0) {
        UsageError("--dump: expected ADDR:LEN, got '" + value + "'");
        return false;
    }
    MemoryDumpRequest dump;
    dump.Start.Text = value.substr(0, colon);
    int64_t length = 0;
    if (!ParseCount(value.substr(colon + 1), length, "--dump length", 0x10000))
        return false;
    if (length < 1) {
        UsageError("--dump: a dump has at least 1 byte");
        return false;
    }
    dump.Length = uint32_t(length);
    options.Dumps.push_back(dump);
    return true;
}

// "ADDR[:CONDITION]": the address ends at the first ':', as no name or number holds one.
bool ParseBreak(const std::string& value, FirmwareOptions& options)
{
    // Without a ':' substr takes the whole value as the address and the condition stays empty;
    // "2000:" gives the same result. Later colons belong to the condition.
    const size_t colon = value.find(':');
    BreakRequest request;
    request.At.Text = value.substr(0, colon);
    if (request.At.Text.empty()) {
        UsageError("--break: expected ADDR[:CONDITION], got '" + value + "'");
        return false;
    }
    if (colon != std::string::npos)
        request.Condition = value.substr(colon + 1);
    options.Breaks.push_back(request);
    return true;
}

// "ADDR[-END]:r|w|rw".
bool ParseWatch(const std::string& value, FirmwareOptions& options)
{
    // "2000-20FF:rw" splits into the kind "rw" and the range 2000 to 20FF. The kind is checked
    // first, so the two flags below can be set by exclusion.
    const size_t colon = value.rfind(':');
    const std::string kind = colon == std::string::npos ? "" : value.substr(colon + 1);
    if (colon == std::string::npos || colon == 0 || (kind != "r" && kind != "w" && kind != "rw")) {
        UsageError("--watch: expected ADDR[-END]:r|w|rw, got '" + value + "'");
        return false;
    }
    const std::string range = value.substr(0, colon);
    const size_t dash = range.find('-');
    WatchRequest request;
    request.First.Text = range.substr(0, dash);
    // A single address becomes a range of one, with both ends the same text. An end left out, as
    // in "2000-:r", is empty and refused.
    request.Last.Text = dash == std::string::npos ? request.First.Text : range.substr(dash + 1);
    if (request.First.Text.empty() || request.Last.Text.empty()) {
        UsageError("--watch: expected ADDR[-END]:r|w|rw, got '" + value + "'");
        return false;
    }
    request.Reads = kind != "w";
    request.Writes = kind != "r";
    options.Watches.push_back(request);
    return true;
}

// "trap", "halt", "wait", or several joined by commas.
bool ParseStopOn(const std::string& value, FirmwareOptions& options)
{
    // "trap,halt" is read as the items at 0 and at 5. An empty item, as after a trailing comma, is
    // an unknown stop. Flags are only ever set, so several --stop-on options add up.
    size_t start = 0;
    for (;;) {
        const size_t comma = value.find(',', start);
        const std::string what = value.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        if (what == "trap")
            options.StopOnTrap = true;
        else if (what == "halt")
            options.StopOnHalt = true;
        else if (what == "wait")
            options.StopOnWait = true;
        else {
            UsageError("--stop-on: unknown stop '" + what + "' (trap, halt or wait)");
            return false;
        }
        if (comma == std::string::npos)
            return true;
        start = comma + 1;
    }
}

// clang-format off
constexpr Cli::OptionDef OptionDefs[] = {
    {"--dir"}, {"--ticks"}, {"--key"}, {"--type"}, {"--halt"}, {"--lcd"}, {"--state"}, {"--save-ram", false},
    {"--no-ram", false}, {"--load-state"}, {"--save-state"}, {"--trace"}, {"--trace-limit"}, {"--until"},
    {"--dump"}, {"--expect"}, {"--profile"}, {"--break"}, {"--watch"}, {"--stop-on"}, {"--replay"},
    {"--resume", false},
};
// clang-format on

QString FromStartFolder(const std::string& value)
{
    // A file named on the command line belongs to the folder the program was started in, whatever
    // --dir says and wherever it stands among the options. An absolute path stays absolute.
    return QDir::cleanPath(QDir::current().absoluteFilePath(QString::fromStdString(value)));
}

} // namespace

bool IsFirmwareRunOption(const std::string& option)
{
    // For "--ticks=50" only "--ticks" is compared; without '=' find gives npos and the whole
    // option is taken. The value is not judged here.
    const std::string_view name = std::string_view(option).substr(0, option.find('='));
    return std::any_of(std::begin(OptionDefs), std::end(OptionDefs),
                       [&](const Cli::OptionDef& def) { return name == def.Name; });
}

int ParseFirmwareOptions(const std::vector<std::string>& arguments, FirmwareOptions& options)
{
    // The views point into arguments, which outlives them; name and value are copied into strings
    // before use.
    const std::vector<std::string_view> args(arguments.begin(), arguments.end());
    for (const Cli::Argument& arg : Cli::ReadArguments(args, OptionDefs)) {
        const std::string option(arg.Name);
        if (!arg.Def || arg.Fault == Cli::Problem::UnknownOption)
            return UsageError("unknown option '" + option + "'");
        if (arg.Fault == Cli::Problem::MissingValue)
            return UsageError(option + ": missing value");
        const std::string value(arg.Value);
        int64_t tick = 0;
        bool good = true;
        if (option == "--save-ram") {
            options.SaveRam = true;
        } else if (option == "--resume") {
            options.Resume = true;
        } else if (option == "--no-ram") {
            options.NoRam = true;
        } else if (option == "--dir") {
            options.Dir = QString::fromStdString(value);
        } else if (option == "--ticks") {
            good = ParseCount(value, options.Ticks, "--ticks", MaxTicks);
        } else if (option == "--key") {
            good = ParseKey(value, options);
        } else if (option == "--type") {
            good = ParseType(value, options);
        } else if (option == "--halt") {
            good = ParseCount(value, tick, "--halt", MaxTicks);
            options.Events.push_back({tick, EventKind::Halt, HaltKey});
        } else if (option == "--lcd") {
            good = ParseLcd(value, options);
        } else if (option == "--load-state") {
            options.LoadState = FromStartFolder(value);
        } else if (option == "--replay" && !value.empty()) {
            options.ReplayFile = FromStartFolder(value);
        } else if (option == "--save-state") {
            options.SaveState = FromStartFolder(value);
        } else if (option == "--trace" && !value.empty()) {
            options.TraceFile = FromStartFolder(value);
        } else if (option == "--trace-limit") {
            good = ParseCount(value, options.TraceLimit, "--trace-limit");
            if (good && options.TraceLimit < 1)
                return UsageError("--trace-limit: at least 1 line");
            // TraceLimit has a default, so its value cannot tell whether the option was given;
            // this flag can, for the check after the loop.
            options.TraceLimitGiven = true;
        } else if (option == "--state" && value == "json") {
            options.StateJson = true;
        } else if (option == "--until" && !value.empty()) {
            // A run has one --until, so a second is an error, while --break, --watch and --dump
            // each add to a list.
            if (options.HasUntil)
                return UsageError("--until: given twice");
            options.HasUntil = true;
            options.Until.Text = value;
        } else if (option == "--dump") {
            good = ParseDump(value, options);
        } else if (option == "--expect" && !value.empty()) {
            options.ExpectFile = FromStartFolder(value);
        } else if (option == "--profile" && !value.empty()) {
            options.ProfileFile = FromStartFolder(value);
        } else if (option == "--break") {
            good = ParseBreak(value, options);
        } else if (option == "--watch") {
            good = ParseWatch(value, options);
        } else if (option == "--stop-on") {
            good = ParseStopOn(value, options);
        } else {
            // Unknown names were turned away above, so this is reached by --state with anything
            // but json, or by an empty value for an option whose branch requires one.
            return UsageError(option + ": unknown value '" + value + "'");
        }
        if (!good)
            return 2;
    }
    if (options.TraceLimitGiven && options.TraceFile.isEmpty())
        return UsageError("--trace-limit needs --trace FILE");
    if (options.Resume && options.LoadState.isEmpty() && options.ReplayFile.isEmpty())
        return UsageError("--resume needs --load-state FILE or --replay FILE");
    if (options.NoRam && options.SaveRam)
        return UsageError("--save-ram and --no-ram exclude each other");
    // A press that the run never reaches is a mistake in the script; a release after the end is not.
    for (const Event& event : options.Events)
        if (event.Kind != EventKind::KeyUp && event.Kind != EventKind::TypeUp && event.Tick >= options.Ticks)
            return UsageError("input at tick " + std::to_string(event.Tick) + " comes after the last tick (" +
                              std::to_string(options.Ticks) + " ticks run)");
    // A capture may name the tick count itself, unlike a press: with 100 ticks the last press is
    // at 99, but a capture at 100 is accepted.
    for (const LcdCapture& capture : options.Captures)
        if (!capture.AtEnd && capture.Tick > options.Ticks)
            return UsageError("--lcd at tick " + std::to_string(capture.Tick) + " comes after the end (" +
                              std::to_string(options.Ticks) + " ticks run)");
    // At equal ticks the declaration order of EventKind decides, so reordering that enum changes
    // the input. With one key given as 10+2 and again at 12, its KeyUp at 12 comes before the
    // KeyDown at 12. Events equal in both keep their command line order.
    std::stable_sort(options.Events.begin(), options.Events.end(), [](const Event& a, const Event& b) {
        return a.Tick != b.Tick ? a.Tick < b.Tick : a.Kind < b.Kind;
    });
    return 0;
}

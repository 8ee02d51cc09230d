// The firmware runner: the emulator's own start-up (settings, memory images, LCD reset, CpuReset),
// then run-timer ticks as fast as the host allows, each one run slice, with input given on the
// command line at chosen ticks, and at the end what the device shows.
#include "Firmware.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string_view>

#include "Arguments.h"
#include "DeviceText.h"
#include "fileio/SaveFile.h"
#include "fileio/SaveStream.h"
#include "core/Cpu.h"
#include "debugger/InstructionTrace.h"
#include "debugger/Numbers.h"
#include "debugger/Symbols.h"
#include "core/Keyboard.h"
#include "keypad/Keys.h"
#include "frontpanel/Lcd.h"
#include "frontpanel/PictureFiles.h"
#include "session/Settings.h"
#include "session/Startup.h"
#include "host/CodePage1251.h"
#include "host/VirtualKeys.h"
#include "host/Warning.h"
#include "state/StateFile.h"
#include "tools/cli/CommandLine.h"

const char* const FirmwareUsage =
    "[--dir DIR] [--ticks N] [--key INDEX@TICK[+TICKS]] [--type TEXT@TICK[+TICKS]] [--halt TICK]\n"
    "           [--lcd text] [--lcd png=FILE] [--state json] [--save-ram] [--load-state FILE]\n"
    "           [--save-state FILE] [--trace FILE [--trace-limit N]]\n"
    "      run the firmware in DIR (default: the current folder) for N run-timer ticks of 10 ms\n"
    "      (default 100) as fast as possible. --key holds device key INDEX (1..81) from tick TICK\n"
    "      for TICKS ticks (default 1), as the mouse does; --type types TEXT from tick TICK as the\n"
    "      PC keyboard does (a line break is Enter), each character held TICKS ticks (default 1)\n"
    "      and released as long;\n"
    "      --halt releases the HALT key at TICK. At the end --lcd text prints the LCD as text,\n"
    "      --lcd png writes its picture, --state json prints the machine's state, and --save-ram\n"
    "      writes ram.bin as the emulator does when it closes. --load-state starts from a save state\n"
    "      (after the start-up, before the first tick; ticks count from there), --save-state writes\n"
    "      one at the end; both in the format of the window's Save state. --trace writes a line for\n"
    "      every executed instruction (address, words, disassembly, then the registers and flags),\n"
    "      at most N lines (default 1000000), in the debugger's radix, with the names of rom.sym";

namespace {

constexpr int64_t DefaultTicks = 100;
constexpr int64_t MaxTicks = INT32_MAX;

// Input at the start of a tick, before its run slice. At one tick releases come before presses,
// so that a key released and pressed again at the same tick is seen pressed.
// clang-format off
enum class EventKind { KeyUp, TypeUp, KeyDown, TypeChar, Halt };
// clang-format on

struct Event {
    int64_t Tick;
    EventKind Kind;
    int32_t Value; // the key index, or the code page 1251 character
};

struct Options {
    QString Dir;
    int64_t Ticks = DefaultTicks;
    std::vector<Event> Events;
    bool LcdText = false;
    QString PngFile;
    bool StateJson = false;
    bool SaveRam = false;
    QString LoadState, SaveState;
    QString TraceFile;
    int64_t TraceLimit = InstructionTrace::DefaultLimit;
    bool TraceLimitGiven = false;
};

// "VALUE@TICK": the last '@' separates, so that a typed text may contain '@'.
bool SplitAt(const std::string& text, std::string& value, std::string& tick, const std::string& option)
{
    const size_t at = text.rfind('@');
    if (at == std::string::npos) {
        UsageError(option + ": expected VALUE@TICK, got '" + text + "'");
        return false;
    }
    value = text.substr(0, at);
    tick = text.substr(at + 1);
    return true;
}

bool ParseKey(const std::string& text, Options& options)
{
    std::string value, when;
    if (!SplitAt(text, value, when, "--key"))
        return false;
    int64_t index = 0, tick = 0, ticks = 1;
    const size_t plus = when.find('+');
    if (!ParseCount(value, index, "--key index") || !ParseCount(when.substr(0, plus), tick, "--key tick", MaxTicks))
        return false;
    if (plus != std::string::npos && !ParseCount(when.substr(plus + 1), ticks, "--key ticks", MaxTicks))
        return false;
    if (index < 1 || index > LastKey) {
        UsageError("--key: no key " + value + " (1.." + std::to_string(LastKey) + ")");
        return false;
    }
    if (ticks < 1) {
        UsageError("--key: a key is held for at least 1 tick");
        return false;
    }
    options.Events.push_back({tick, EventKind::KeyDown, int32_t(index)});
    options.Events.push_back({tick + ticks, EventKind::KeyUp, int32_t(index)});
    return true;
}

// Each character goes down at its tick and up TICKS ticks later (default 1), through the window's
// character handling; the next one follows as long after, so that the firmware sees every key
// released before the next one.
bool ParseType(const std::string& text, Options& options)
{
    std::string value, when;
    if (!SplitAt(text, value, when, "--type"))
        return false;
    int64_t tick = 0, ticks = 1;
    const size_t plus = when.find('+');
    if (!ParseCount(when.substr(0, plus), tick, "--type tick", MaxTicks))
        return false;
    if (plus != std::string::npos && !ParseCount(when.substr(plus + 1), ticks, "--type ticks", MaxTicks))
        return false;
    if (ticks < 1) {
        UsageError("--type: a key is held for at least 1 tick");
        return false;
    }
    const QString characters = QString::fromUtf8(value.data(), qsizetype(value.size()));
    for (QChar c : characters) {
        const int code = UnicodeToCp1251(c.unicode());
        if (code < 0) {
            UsageError("--type: '" + QString(c).toStdString() + "' has no code page 1251 character");
            return false;
        }
        options.Events.push_back({tick, EventKind::TypeChar, code});
        options.Events.push_back({tick + ticks, EventKind::TypeUp, 0});
        tick += 2 * ticks;
    }
    return true;
}

// clang-format off
constexpr Cli::OptionSpec OptionSpecs[] = {{"--dir"}, {"--ticks"}, {"--key"},   {"--type"},
                                           {"--halt"}, {"--lcd"},   {"--state"}, {"--save-ram", false},
                                           {"--load-state"}, {"--save-state"}, {"--trace"}, {"--trace-limit"}};
// clang-format on

// Returns 0 when the options are good, else the exit status after the message.
int ParseOptions(const std::vector<std::string>& arguments, Options& options)
{
    const std::vector<std::string_view> args(arguments.begin(), arguments.end());
    for (const Cli::Argument& arg : Cli::ReadArguments(args, OptionSpecs)) {
        const std::string option(arg.Name);
        if (!arg.Spec || arg.Fault == Cli::Problem::UnknownOption)
            return UsageError("unknown option '" + option + "'");
        if (arg.Fault == Cli::Problem::MissingValue)
            return UsageError(option + ": missing value");
        const std::string value(arg.Value);
        int64_t tick = 0;
        if (option == "--save-ram") {
            options.SaveRam = true;
        } else if (option == "--dir") {
            options.Dir = QString::fromStdString(value);
        } else if (option == "--ticks") {
            if (!ParseCount(value, options.Ticks, "--ticks", MaxTicks))
                return 2;
        } else if (option == "--key") {
            if (!ParseKey(value, options))
                return 2;
        } else if (option == "--type") {
            if (!ParseType(value, options))
                return 2;
        } else if (option == "--halt") {
            if (!ParseCount(value, tick, "--halt", MaxTicks))
                return 2;
            options.Events.push_back({tick, EventKind::Halt, HaltKey});
        } else if (option == "--lcd" && value == "text") {
            options.LcdText = true;
        } else if (option == "--lcd" && value.rfind("png=", 0) == 0 && value.size() > 4) {
            // Taken relative to the folder pv27-run was started in, not to --dir.
            options.PngFile = QDir::current().absoluteFilePath(QString::fromStdString(value.substr(4)));
        } else if (option == "--load-state") {
            options.LoadState = QDir::current().absoluteFilePath(QString::fromStdString(value));
        } else if (option == "--save-state") {
            options.SaveState = QDir::current().absoluteFilePath(QString::fromStdString(value));
        } else if (option == "--trace" && !value.empty()) {
            options.TraceFile = QDir::current().absoluteFilePath(QString::fromStdString(value));
        } else if (option == "--trace-limit") {
            if (!ParseCount(value, options.TraceLimit, "--trace-limit"))
                return 2;
            if (options.TraceLimit < 1)
                return UsageError("--trace-limit: at least 1 line");
            options.TraceLimitGiven = true;
        } else if (option == "--state" && value == "json") {
            options.StateJson = true;
        } else {
            return UsageError(option + ": unknown value '" + value + "'");
        }
    }
    if (options.TraceLimitGiven && options.TraceFile.isEmpty())
        return UsageError("--trace-limit needs --trace FILE");
    // A press that the run never reaches is a mistake in the script; a release after the end is not.
    for (const Event& event : options.Events)
        if (event.Kind != EventKind::KeyUp && event.Kind != EventKind::TypeUp && event.Tick >= options.Ticks)
            return UsageError("input at tick " + std::to_string(event.Tick) + " comes after the last tick (" +
                              std::to_string(options.Ticks) + " ticks run)");
    std::stable_sort(options.Events.begin(), options.Events.end(), [](const Event& a, const Event& b) {
        return a.Tick != b.Tick ? a.Tick < b.Tick : a.Kind < b.Kind;
    });
    return 0;
}

// Returns true when the release of the close key ends the run, as it closes the window.
bool Apply(const Event& event)
{
    switch (event.Kind) {
    case EventKind::KeyDown:
        KeyIndex1 = event.Value; // what a mouse press on the key does
        return false;
    case EventKind::KeyUp:
        // The mouse holds one key: a later press replaced this one, whose release is then gone.
        if (KeyIndex1 != event.Value)
            return false;
        return Keys::FormMouseUp(true) == Keys::MouseAction::CloseWindow;
    case EventKind::TypeChar:
        // A line break is the Enter key, which the PC keyboard gives as a key, not a character.
        if (event.Value == '\n')
            Keys::FormKeyDown(VirtualKey::Return, false);
        else
            Keys::FormKeyPress(uint8_t(event.Value));
        return false;
    case EventKind::TypeUp:
        Keys::FormKeyUp();
        return false;
    case EventKind::Halt:
        KeyIndex1 = HaltKey;
        return Keys::FormMouseUp(true) == Keys::MouseAction::CloseWindow;
    }
    return false;
}

} // namespace

bool IsFirmwareOption(const std::string& option)
{
    const std::string_view name = std::string_view(option).substr(0, option.find('='));
    return std::any_of(std::begin(OptionSpecs), std::end(OptionSpecs),
                       [&](const Cli::OptionSpec& spec) { return name == spec.Name; });
}

int RunFirmware(const std::vector<std::string>& arguments)
{
    Options options;
    if (const int status = ParseOptions(arguments, options))
        return status;
    if (!options.Dir.isEmpty() && !QDir::setCurrent(options.Dir))
        return UsageError("--dir: cannot enter the folder '" + options.Dir.toStdString() + "'");
    if (!QFileInfo::exists(QStringLiteral("rom.bin")))
        return UsageError("no rom.bin in " + QDir::currentPath().toStdString());
    // What the window shows in a warning box goes to standard error, and the run goes on.
    SetWarningFunction([](const QString& text) { std::fprintf(stderr, "pv27-run: %s\n", text.toLocal8Bit().constData()); });

    FacePictures pictures;
    CreatePictures(pictures);
    const RamImageState ramImage = CreateMachine();
    ReleaseKeysAndRunFreely();
    // The pictures matter only for the picture of the LCD; without one their warnings are noise.
    if (!options.PngFile.isEmpty())
        LoadPictures(pictures);
    Lcd lcd(pictures);
    lcd.ResetForShow();
    CpuReset();
    if (!options.LoadState.isEmpty()) {
        const StateCheck loaded = LoadStateFile(QFile::encodeName(options.LoadState).toStdString(), false);
        if (!loaded.Ok())
            return UsageError("--load-state: " + loaded.Message);
    }

    // The trace goes to a temporary file that replaces FILE only once it is whole; a device or a
    // FIFO is written to directly (SaveStream.h).
    SaveStream traceFile;
    std::unique_ptr<InstructionTrace> trace;
    SymbolTable symbols;
    if (!options.TraceFile.isEmpty()) {
        if (const std::string error = traceFile.Open(QFile::encodeName(options.TraceFile).toStdString()); !error.empty())
            return UsageError("--trace: cannot write " + options.TraceFile.toStdString() + ": " + error);
        SetRadix(ReadDebuggerRadix());
        SymbolFile file = ReadSymbolFile("rom.sym");
        if (const std::string warning = SymbolFileWarning("rom.sym", file); !warning.empty())
            std::fprintf(stderr, "pv27-run: %s\n", warning.c_str());
        symbols = std::move(file.Table);
        trace = std::make_unique<InstructionTrace>([&traceFile](std::string_view text) { return traceFile.Write(text); },
                                                   options.TraceLimit, &symbols);
        RunObserver = trace.get();
    }

    const auto pause = [] { EmulationPaused = true; };
    size_t next = 0;
    int64_t tick = 0;
    for (; tick < options.Ticks; ++tick) {
        bool closed = false;
        for (; next < options.Events.size() && options.Events[next].Tick == tick; ++next)
            closed = Apply(options.Events[next]) || closed;
        if (closed) {
            std::fprintf(stderr, "pv27-run: the close key ended the run at tick %lld\n", static_cast<long long>(tick));
            break;
        }
        RunSlice(pause);
        if (trace && trace->LimitReached())
            RunObserver = nullptr; // the rest runs at full speed
    }

    int status = 0;
    if (trace) {
        RunObserver = nullptr;
        trace->Flush(); // a write that fails leaves its reason for Commit
        if (const std::string error = traceFile.Commit(); !error.empty()) {
            std::fprintf(stderr, "pv27-run: cannot write %s: %s\n", options.TraceFile.toLocal8Bit().constData(), error.c_str());
            status = 1;
        } else if (trace->LimitReached()) {
            std::fprintf(stderr, "pv27-run: the trace stopped at its limit of %lld lines\n",
                         static_cast<long long>(options.TraceLimit));
        }
    }
    if (options.LcdText)
        std::fputs(LcdText().c_str(), stdout);
    if (options.StateJson)
        std::fputs(StateJson(tick).c_str(), stdout);
    if (!options.PngFile.isEmpty()) {
        // The cursor timer has toggled the phase every 400 ms since the start.
        lcd.CursorPhase = uint8_t((tick * RunInterval / CursorInterval) & 1);
        lcd.RenderLcd();
        // Encoded first, then saved as every file is: a full disk keeps the old picture.
        QByteArray png;
        QBuffer buffer(&png);
        std::string error = "the picture cannot be encoded";
        if (buffer.open(QIODevice::WriteOnly) && pictures.LcdBuffer.save(&buffer, "PNG"))
            error = SaveFile(QFile::encodeName(options.PngFile).toStdString(), std::string_view(png.constData(), size_t(png.size())));
        if (!error.empty()) {
            std::fprintf(stderr, "pv27-run: cannot write %s: %s\n", options.PngFile.toLocal8Bit().constData(), error.c_str());
            status = 1;
        }
    }
    if (!options.SaveState.isEmpty()) {
        if (const StateCheck saved = SaveStateFile(QFile::encodeName(options.SaveState).toStdString()); !saved.Ok()) {
            std::fprintf(stderr, "pv27-run: %s\n", saved.Message.c_str());
            status = 1;
        }
    }
    if (options.SaveRam && !CloseMachine(ramImage))
        status = 1;
    return status;
}

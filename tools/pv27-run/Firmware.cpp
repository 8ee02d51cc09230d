// The firmware runner: the emulator's own start-up (settings, memory images, LCD reset, PowerOn),
// then run-timer ticks as fast as the host allows, each one run slice, with input given on the
// command line at chosen ticks, what the device shows at chosen ticks and at the end, and the
// checks that make a run a test: a stop at an address, memory dumps, the expected output.
#include "Firmware.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string_view>

#include "Arguments.h"
#include "DeviceText.h"
#include "FirmwareOptions.h"
#include "MemoryDump.h"
#include "RunEvents.h"
#include "RunProfile.h"
#include "UnifiedDiff.h"
#include "core/Cpu.h"
#include "core/Keyboard.h"
#include "debugger/DebugSession.h"
#include "debugger/InstructionTrace.h"
#include "debugger/Numbers.h"
#include "debugger/Symbols.h"
#include "fileio/ReadFile.h"
#include "fileio/SaveFile.h"
#include "fileio/SaveStream.h"
#include "keypad/KeyLatch.h"
#include "frontpanel/Lcd.h"
#include "frontpanel/PictureFiles.h"
#include "host/VirtualKeys.h"
#include "host/Warning.h"
#include "keypad/Keys.h"
#include "session/Settings.h"
#include "session/InputRecord.h"
#include "session/Startup.h"
#include "state/StateFile.h"

const char* const FirmwareUsage =
    "[--dir DIR] [--ticks N] [--no-ram] [--key KEY@TICK[+TICKS]] [--type TEXT@TICK[+TICKS]]\n"
    "           [--halt TICK] [--lcd text[@TICK]] [--lcd png=FILE[@TICK]] [--state json]\n"
    "           [--dump ADDR:LEN] [--until ADDR] [--expect FILE] [--save-ram] [--load-state FILE]\n"
    "           [--save-state FILE] [--trace FILE [--trace-limit N]] [--profile FILE]\n"
    "           [--break ADDR[:CONDITION]] [--watch ADDR[-END]:r|w|rw] [--stop-on trap|halt|wait]\n"
    "           [--replay FILE] [--resume]\n"
    "      run the firmware in DIR (default: the current folder) for N run-timer ticks of 10 ms\n"
    "      (default 100) as fast as possible. --no-ram starts with the RAM cleared and reads no\n"
    "      ram.bin. --key holds device key KEY (1..81, or the name on it: EXE, ж, F5) from tick\n"
    "      TICK for TICKS ticks (default 1), as the mouse does; --type types TEXT from tick TICK as\n"
    "      the PC keyboard does (a line break is Enter), each character held TICKS ticks (default 1)\n"
    "      and released as long; --halt releases the HALT key at TICK. --lcd text prints the LCD as\n"
    "      text, --lcd png writes its picture, at TICK or at the end; at the end --state json prints\n"
    "      the machine's state and --dump the LEN bytes from ADDR. --until ends the run when PC\n"
    "      reaches ADDR (hexadecimal or a rom.sym name), status 4 when it never does. --expect\n"
    "      compares all of standard output with FILE: on a difference a unified diff on standard\n"
    "      error and status 3. HALT mode and traps are reported on standard error. --save-ram writes\n"
    "      ram.bin as the emulator does when it closes. --load-state starts from a save state\n"
    "      (after the start-up, before the first tick; ticks count from there), --save-state writes\n"
    "      one at the end; both in the format of the window's Save state. --trace writes a line for\n"
    "      every executed instruction (address, words, disassembly, then the registers and flags),\n"
    "      at most N lines (default 1000000), in the debugger's radix, with the names of rom.sym.\n"
    "      --profile writes the time units and instructions of each routine (rom.sym label) to FILE.\n"
    "      --break, --watch and --stop-on end the run at the first hit, with status 5 and a line.\n"
    "      --replay plays an input recording of the window (Record input...) from the state saved\n"
    "      beside it (FILE.pv27state) for as many ticks as it was recorded. A loaded state that the\n"
    "      debugger had stopped (paused, or in a counted run or a run to an address) is refused with\n"
    "      status 2 unless --resume clears that run control";

namespace {

// An --expect file larger than this cannot be what a run printed.
constexpr std::streamoff MaxExpectSize = 64 * 1024 * 1024;

void Warn(const std::string& text) { std::fprintf(stderr, "pv27-run: %s\n", text.c_str()); }

// The observers of one run, each called around every step.
class Observers final : public StepObserver {
public:
    std::vector<StepObserver*> List;
    void BeforeStep() override
    {
        for (StepObserver* observer : List)
            observer->BeforeStep();
    }
    void AfterStep() override
    {
        for (StepObserver* observer : List)
            observer->AfterStep();
    }
};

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

// A pipe (a shell's <(...)) is read as it comes; the open never waits, so a FIFO that no program
// writes reads as empty.
std::optional<std::string> ReadWhole(const QString& path)
{
    const ReadResult read = ReadInputFile(QFile::encodeName(path).toStdString(), size_t(MaxExpectSize) + 1);
    if (read.Status != ReadStatus::Read || read.Bytes.size() > size_t(MaxExpectSize))
        return std::nullopt;
    return std::string(read.Bytes.begin(), read.Bytes.end());
}

// A rom.sym name first, then hexadecimal digits (an optional 0x before at most four), so that a
// label such as "add" means the label where rom.sym has one.
bool ResolveAddress(AddressText& address, const SymbolTable& symbols, bool haveSymbols, const std::string& option)
{
    if (const auto named = symbols.Find(address.Text)) {
        address.Address = *named;
        return true;
    }
    std::string_view digits = address.Text;
    if (digits.starts_with("0x") || digits.starts_with("0X"))
        digits.remove_prefix(2);
    bool hex = !digits.empty() && digits.size() <= 4;
    for (char c : digits)
        hex = hex && DigitValue(c) < 16;
    if (hex) {
        address.Address = uint16_t(TextToNumber(digits, 16));
        return true;
    }
    UsageError(option + ": '" + address.Text + "' is no hexadecimal address" +
               (haveSymbols ? " and no name in rom.sym" : " and there is no rom.sym to name it"));
    return false;
}

// What a loaded state holds of the debug window's run control that would end a run with nothing
// or little run and without a word, "" when nothing: a state saved while the debugger had stopped
// the processor, or during a counted run or a run to an address. --until replaces the latter's
// address with its own.
std::string HeldRunControl(bool hasUntil)
{
    std::vector<std::string> held;
    if (EmulationPaused)
        held.push_back("while the debugger had stopped the processor (paused), so nothing would run");
    if (TraceCount > 0)
        held.push_back("during a counted run of the debug window, so the run would stop after " +
                       std::to_string(TraceCount) + " more steps");
    if (BreakAddress >= 0 && !hasUntil) {
        char address[16];
        std::snprintf(address, sizeof address, "%04X", unsigned(BreakAddress));
        held.push_back(std::string("during a run to ") + address + " of the debug window, so the run would stop there");
    }
    std::string text;
    for (const std::string& part : held)
        text += (text.empty() ? "" : "; and ") + part;
    return text;
}

// The LCD's picture into file; false after a message when it cannot be written.
bool WriteLcdPicture(Lcd& lcd, FacePictures& pictures, int64_t tick, const QString& file)
{
    // The cursor timer has toggled the phase every 400 ms since the start.
    lcd.CursorPhase = uint8_t((tick * RunInterval / CursorInterval) & 1);
    lcd.RenderLcd();
    // Encoded first, then saved as every file is: a full disk keeps the old picture.
    QByteArray png;
    QBuffer buffer(&png);
    std::string error = "the picture cannot be encoded";
    if (buffer.open(QIODevice::WriteOnly) && pictures.LcdBuffer.save(&buffer, "PNG"))
        error = SaveFile(QFile::encodeName(file).toStdString(), std::string_view(png.constData(), size_t(png.size())));
    if (error.empty())
        return true;
    Warn("cannot write " + file.toStdString() + ": " + error);
    return false;
}

} // namespace

bool IsFirmwareOption(const std::string& option) { return IsFirmwareRunOption(option); }

int RunFirmware(const std::vector<std::string>& arguments)
{
    FirmwareOptions options;
    if (const int status = ParseFirmwareOptions(arguments, options))
        return status;
    std::optional<std::string> expected;
    if (!options.ExpectFile.isEmpty() && !(expected = ReadWhole(options.ExpectFile)))
        return UsageError("--expect: cannot read " + options.ExpectFile.toStdString());
    if (!options.Dir.isEmpty() && !QDir::setCurrent(options.Dir))
        return UsageError("--dir: cannot enter the folder '" + options.Dir.toStdString() + "'");
    if (!QFileInfo::exists(QStringLiteral("rom.bin")))
        return UsageError("no rom.bin in " + QDir::currentPath().toStdString());
    for (const std::string& warning : options.Warnings)
        Warn(warning);
    // What the window shows in a warning box goes to standard error, and the run goes on.
    // A warning's second line (the system's reason) joins the first: one line per message.
    SetWarningFunction([](const QString& text) {
        std::fprintf(stderr, "pv27-run: %s\n", QString(text).replace(QLatin1Char('\n'), QStringLiteral(": ")).toLocal8Bit().constData());
    });

    // rom.sym names the trace's addresses and may name those of --until and --dump.
    SymbolTable symbols;
    bool haveSymbols = false;
    if (!options.TraceFile.isEmpty() || options.HasUntil || !options.Dumps.empty() || !options.ProfileFile.isEmpty() ||
        options.UsesEngine()) {
        SymbolFile file = ReadSymbolFile("rom.sym");
        if (const std::string warning = SymbolFileWarning("rom.sym", file); !warning.empty())
            Warn(warning);
        haveSymbols = !file.Missing && file.Problem.empty();
        symbols = std::move(file.Table);
    }
    if (options.HasUntil && !ResolveAddress(options.Until, symbols, haveSymbols, "--until"))
        return 2;
    if (options.HasUntil && (options.Until.Address & 1))
        return UsageError("--until: " + options.Until.Text + " is odd, and PC is always even");
    for (MemoryDumpRequest& dump : options.Dumps) {
        if (!ResolveAddress(dump.Start, symbols, haveSymbols, "--dump"))
            return 2;
        if (dump.Start.Address + dump.Length > 0x10000)
            return UsageError("--dump: " + dump.Start.Text + ":" + std::to_string(dump.Length) + " goes past FFFF");
    }

    // Breakpoints, watchpoints and stops: the debugger's engine runs the slices and stops at a hit.
    // Conditions are read in hexadecimal, whatever radix pv27.ini gives the trace.
    std::unique_ptr<DebugSession> session;
    if (options.UsesEngine()) {
        session = std::make_unique<DebugSession>();
        session->SetSymbols(&symbols);
        session->SetTracking(false);
        session->SetHistoryLimit(0);
        session->Stops() = {options.StopOnTrap, options.StopOnHalt, options.StopOnWait};
        for (BreakRequest& request : options.Breaks) {
            if (!ResolveAddress(request.At, symbols, haveSymbols, "--break"))
                return 2;
            std::string error;
            const Condition when = Condition::Parse(request.Condition, error, &symbols);
            if (!error.empty())
                return UsageError("--break: " + request.At.Text + ": " + error);
            session->Breakpoints().Add(request.At.Address, when);
        }
        for (WatchRequest& request : options.Watches) {
            if (!ResolveAddress(request.First, symbols, haveSymbols, "--watch") ||
                !ResolveAddress(request.Last, symbols, haveSymbols, "--watch"))
                return 2;
            if (request.Last.Address < request.First.Address)
                return UsageError("--watch: " + request.Last.Text + " lies below " + request.First.Text);
            const WatchKind kind = request.Reads && request.Writes ? WatchKind::ReadWrite
                                   : request.Reads                 ? WatchKind::Read
                                                                   : WatchKind::Write;
            session->Watchpoints().Add(request.First.Address, request.Last.Address, kind);
        }
    }

    FacePictures pictures;
    CreatePictures(pictures);
    const RamImageState ramImage = CreateMachine(!options.NoRam);
    ReleaseKeysAndRunFreely();
    // The pictures matter only for the picture of the LCD; without one their warnings are noise.
    for (const LcdCapture& capture : options.Captures)
        if (!capture.PngFile.isEmpty()) {
            LoadPictures(pictures);
            break;
        }
    Lcd lcd(pictures);
    PowerOn();
    lcd.ResetForShow();
    if (!options.LoadState.isEmpty()) {
        const StateCheck loaded = LoadStateFile(QFile::encodeName(options.LoadState).toStdString(), false);
        if (!loaded.Ok())
            return UsageError("--load-state: " + loaded.Message);
    }
    // A replay starts from the state saved beside the recording and runs to where it stopped.
    std::optional<TInputPlayer> player;
    if (!options.ReplayFile.isEmpty()) {
        InputRecord record;
        if (const std::string error = ReadInputRecordFile(QFile::encodeName(options.ReplayFile).toStdString(), record);
            !error.empty())
            return UsageError("--replay: " + options.ReplayFile.toStdString() + ": " + error);
        const std::string start = StartStateFile(QFile::encodeName(options.ReplayFile).toStdString());
        if (const StateCheck loaded = LoadStateFile(start, false); !loaded.Ok())
            return UsageError("--replay: " + start + ": " + loaded.Message);
        options.Ticks = record.EndSlice;
        player.emplace(std::move(record));
    }
    if (options.Resume) {
        EmulationPaused = false;
        TraceCount = -1;
        BreakAddress = -1;
    } else if (options.Ticks > 0 && (!options.LoadState.isEmpty() || !options.ReplayFile.isEmpty())) {
        // The run would end at once or soon, saying nothing and with status 0: refused instead.
        const std::string file =
            options.ReplayFile.isEmpty() ? QFile::encodeName(options.LoadState).toStdString()
                                         : StartStateFile(QFile::encodeName(options.ReplayFile).toStdString());
        if (const std::string held = HeldRunControl(options.HasUntil); !held.empty())
            return UsageError(std::string(options.ReplayFile.isEmpty() ? "--load-state: " : "--replay: ") + file +
                              " was saved " + held +
                              ". Pass --resume to clear the debug window's run control and run freely");
    }

    // The trace goes to a temporary file that replaces FILE only once it is whole; a device or a
    // FIFO is written to directly (SaveStream.h).
    SaveStream traceFile;
    std::unique_ptr<InstructionTrace> trace;
    if (!options.TraceFile.isEmpty()) {
        if (const std::string error = traceFile.Open(QFile::encodeName(options.TraceFile).toStdString()); !error.empty())
            return UsageError("--trace: cannot write " + options.TraceFile.toStdString() + ": " + error);
        SetRadix(ReadDebuggerRadix());
        trace = std::make_unique<InstructionTrace>([&traceFile](std::string_view text) { return traceFile.Write(text); },
                                                   options.TraceLimit, &symbols);
    }
    int64_t tick = 0;
    RunEvents events(Warn, tick);
    Observers observers;
    observers.List.push_back(&events);
    std::unique_ptr<RunProfile> profile;
    if (!options.ProfileFile.isEmpty()) {
        profile = std::make_unique<RunProfile>(symbols);
        observers.List.push_back(profile.get());
    }
    if (trace)
        observers.List.push_back(trace.get());
    RunObserver = &observers;

    // All that goes to standard output, kept for --expect.
    std::string printed;
    const auto print = [&printed](const std::string& text) {
        std::fputs(text.c_str(), stdout);
        printed += text;
    };
    int status = 0;
    const auto capture = [&](const LcdCapture& c) {
        if (c.PngFile.isEmpty())
            print(c.AtEnd ? LcdText() : "lcd at tick " + std::to_string(tick) + ":\n" + LcdText());
        else if (!WriteLcdPicture(lcd, pictures, tick, c.PngFile))
            status = 1;
    };
    const auto captureAt = [&](int64_t when) {
        for (const LcdCapture& c : options.Captures)
            if (!c.AtEnd && c.Tick == when)
                capture(c);
    };

    bool reached = options.HasUntil && PC.Word() == options.Until.Address;
    if (options.HasUntil)
        BreakAddress = options.Until.Address;
    bool stopped = false; // by the break at the --until address
    StopReason hit;       // of a breakpoint, watchpoint or stop of the engine
    const auto pause = [&stopped] {
        EmulationPaused = true;
        stopped = true;
    };
    const bool pausedAtStart = EmulationPaused;
    size_t next = 0;
    bool ended = reached;
    for (; tick < options.Ticks && !ended; ++tick) {
        captureAt(tick);
        bool closed = false;
        for (; next < options.Events.size() && options.Events[next].Tick == tick; ++next) {
            // The script times every key itself: the window's minimum hold (KeyLatch.h) never
            // delays one.
            KeyLatch::Advance(KeyLatch::MinHoldUnits);
            closed = Apply(options.Events[next]) || closed;
        }
        if (closed) {
            Warn("the close key ended the run at tick " + std::to_string(tick));
            ended = true;
            break;
        }
        if (player) {
            player->Before();
            player->SliceRan();
        }
        if (session) {
            session->RunSlice([&](const StopReason& reason) {
                EmulationPaused = true;
                // Breakpoint 0 is BreakAddress, the address of --until.
                if (reason.Kind == StopKind::Breakpoint && reason.Id == 0)
                    stopped = true;
                else
                    hit = reason;
            });
        } else {
            RunSlice(pause);
        }
        if (trace && trace->LimitReached() && observers.List.back() == trace.get())
            observers.List.pop_back(); // the trace is whole: the rest runs without it
        // A stop at the address ends the run within its tick, which counts as run.
        reached = reached || stopped;
        ended = reached || hit.Stopped();
    }
    RunObserver = nullptr;
    // The run's own stop is no debugger's: a state saved now runs on when it is loaded.
    BreakAddress = -1;
    EmulationPaused = pausedAtStart;
    if (!ended)
        captureAt(tick);
    else
        for (const LcdCapture& c : options.Captures)
            if (!c.AtEnd && c.Tick > tick - (reached || hit.Stopped() ? 1 : 0) && c.Tick <= options.Ticks) {
                Warn("the run ended at tick " + std::to_string(tick) + ", before its --lcd at tick " +
                     std::to_string(c.Tick));
                break;
            }

    if (trace) {
        trace->Flush(); // a write that fails leaves its reason for Commit
        if (const std::string error = traceFile.Commit(); !error.empty()) {
            Warn("cannot write " + options.TraceFile.toStdString() + ": " + error);
            status = 1;
        } else if (trace->LimitReached()) {
            Warn("the trace stopped at its limit of " + std::to_string(options.TraceLimit) + " lines");
        }
    }
    for (const LcdCapture& c : options.Captures)
        if (c.AtEnd)
            capture(c);
    if (profile) {
        const std::string text = profile->Text(tick);
        if (const std::string error = SaveFile(QFile::encodeName(options.ProfileFile).toStdString(), text);
            !error.empty()) {
            Warn("cannot write " + options.ProfileFile.toStdString() + ": " + error);
            status = 1;
        }
    }
    if (options.StateJson)
        print(StateJson(tick, events.Halts(), events.Traps()));
    for (const MemoryDumpRequest& dump : options.Dumps)
        print(DumpText(dump.Start.Address, dump.Length));
    std::fflush(stdout);
    if (!options.SaveState.isEmpty()) {
        if (const StateCheck saved = SaveStateFile(QFile::encodeName(options.SaveState).toStdString()); !saved.Ok()) {
            Warn(saved.Message);
            status = 1;
        }
    }
    if (options.SaveRam && !CloseMachine(ramImage))
        status = 1;

    // A run that could not write an output ends with 1 whatever else; then a stop at a hit, which
    // explains what follows; then the output's difference; then the address not reached.
    if (hit.Stopped()) {
        Warn("stopped at tick " + std::to_string(tick - 1) + ": " + StopText(hit));
        status = status ? status : 5;
    }
    if (expected) {
        const std::string diff = UnifiedDiff(*expected, printed, options.ExpectFile.toStdString(), "(standard output)");
        if (!diff.empty()) {
            std::fputs(diff.c_str(), stderr);
            status = status ? status : 3;
        }
    }
    if (options.HasUntil && !reached) {
        Warn("the run ended at tick " + std::to_string(tick) + " without reaching " + options.Until.Text);
        status = status ? status : 4;
    }
    return status;
}

// One debugging client's session over the Debug Adapter Protocol: it reads the client's requests,
// drives the one machine through the debugger's engine (breakpoints, watchpoints, steps, running
// backwards) and answers with responses and events. It owns no thread and no transport: the host
// (pv27-dap on its standard streams, the window on a local TCP port) feeds it the bytes that
// arrive, sends what it writes, and calls Tick every run-timer tick so that a running machine runs
// at the device's speed and a pause request is heard between slices.
#pragma once

#include "Framing.h"
#include "LineMap.h"
#include "debugger/DebugSession.h"
#include "debugger/Symbols.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace Dap {

// What a firmware's debugging needs to know of it beyond its bytes.
struct Program {
    SymbolTable Symbols;
    LineMap Lines;
};

// What only the host can do: start a device for a launch, take over its own for an attach, end.
class Host {
public:
    // Loads what the launch arguments name, powers the device on and fills program. Returns an
    // error text for the client, "" on success.
    virtual std::string Launch(const nlohmann::json& arguments, Program& program) = 0;
    virtual std::string Attach(const nlohmann::json& arguments, Program& program) = 0;
    // The client ended the session (terminate: it asked to end the debuggee too).
    virtual void Disconnect(bool terminate) = 0;

protected:
    ~Host() = default;
};

// Four upper-case hexadecimal digits, as addresses travel in the protocol ("0x" before them).
std::string HexWord(uint16_t value);

// Data breakpoints' ids for the client, apart from the breakpoints' ids the engine gives.
inline constexpr int DataIdBase = 100000;

class Session {
public:
    using Sender = std::function<void(const std::string& framed)>;
    Session(Host& host, DebugSession& engine, Sender send);
    ~Session() { GiveBackSymbols(); }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    void Feed(std::string_view bytes);
    // One run-timer tick: the typed keys that are due, then one run slice while running.
    void Tick();
    bool Running() const { return running; }
    // The client disconnected or its stream broke; Fault says how it broke ("" for a disconnect).
    bool Ended() const { return ended; }
    const std::string& Fault() const { return reader.Fault(); }
    // The host lost the client (a closed pipe or socket): the session ends as on a disconnect.
    void ConnectionLost();
    // A line for the client's debug console.
    void Output(const std::string& text, const char* category = "console");

private:
    using Handler = void (Session::*)(const nlohmann::json& request, nlohmann::json& body);
    struct Typed {
        int Ticks;     // ticks after the previous event
        int Character; // code page 1251; -1: release
        int Key;       // a device key by number, 0 for a character
    };

    void Handle(const nlohmann::json& request);
    void Respond(const nlohmann::json& request, bool success, nlohmann::json body, const std::string& message = "");
    void Event(const std::string& name, nlohmann::json body = nlohmann::json::object());
    void Stopped(const StopReason& reason, const char* stepReason = "step");
    [[noreturn]] static void Fail(const std::string& message); // throws, caught in Handle: an error response

    // Lifecycle (Session.cpp)
    void Initialize(const nlohmann::json& request, nlohmann::json& body);
    void Launch(const nlohmann::json& request, nlohmann::json& body);
    void Attach(const nlohmann::json& request, nlohmann::json& body);
    void ConfigurationDone(const nlohmann::json& request, nlohmann::json& body);
    void Disconnect(const nlohmann::json& request, nlohmann::json& body);
    void Threads(const nlohmann::json& request, nlohmann::json& body);
    // Running (Running.cpp)
    void Continue(const nlohmann::json& request, nlohmann::json& body);
    void Next(const nlohmann::json& request, nlohmann::json& body);
    void StepIn(const nlohmann::json& request, nlohmann::json& body);
    void StepOut(const nlohmann::json& request, nlohmann::json& body);
    void StepBack(const nlohmann::json& request, nlohmann::json& body);
    void ReverseContinue(const nlohmann::json& request, nlohmann::json& body);
    void Pause(const nlohmann::json& request, nlohmann::json& body);
    // Breakpoints (Breakpoints.cpp)
    void SetBreakpoints(const nlohmann::json& request, nlohmann::json& body);
    void SetInstructionBreakpoints(const nlohmann::json& request, nlohmann::json& body);
    void SetExceptionBreakpoints(const nlohmann::json& request, nlohmann::json& body);
    void DataBreakpointInfo(const nlohmann::json& request, nlohmann::json& body);
    void SetDataBreakpoints(const nlohmann::json& request, nlohmann::json& body);
    // Looking at the machine (MachineView.cpp)
    void StackTrace(const nlohmann::json& request, nlohmann::json& body);
    void Scopes(const nlohmann::json& request, nlohmann::json& body);
    void Variables(const nlohmann::json& request, nlohmann::json& body);
    void SetVariable(const nlohmann::json& request, nlohmann::json& body);
    void ReadMemory(const nlohmann::json& request, nlohmann::json& body);
    void WriteMemory(const nlohmann::json& request, nlohmann::json& body);
    void Disassemble(const nlohmann::json& request, nlohmann::json& body);
    void Evaluate(const nlohmann::json& request, nlohmann::json& body);
    void LoadedSources(const nlohmann::json& request, nlohmann::json& body);

    // An address written by the client: a number (0x.. hexadecimal, a trailing "." decimal, else
    // the debugger's radix) or a name of the firmware's symbols.
    uint16_t Address(const std::string& text) const;
    nlohmann::json SourceOf(const std::string& path) const;
    void StartRunning();
    void TakeSymbols();
    void GiveBackSymbols();
    void TypeText(const std::string& text);
    void PressKey(const std::string& name);
    void ApplyDueInput();

    Host& host;
    DebugSession& engine;
    Sender send;
    MessageReader reader;
    Program program;
    int seq = 1;
    bool launched = false;
    bool configured = false;
    bool stopOnEntry = false;
    bool running = false;
    bool ended = false;
    bool stepping = false; // a step's goal is pursued by the running slices
    // The engine's breakpoint ids by source file, and of instruction breakpoints.
    std::map<std::string, std::vector<int>> sourceBreakpoints;
    std::vector<int> instructionBreakpoints;
    std::vector<int> dataBreakpoints;
    const SymbolTable* earlierSymbols = nullptr;
    bool tookSymbols = false;
    std::deque<Typed> typed;
    int typedWait = 0;
};

} // namespace Dap

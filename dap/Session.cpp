/*
 * Carries a client's debugging session from its first bytes to its end. Feed cuts the stream into
 * messages, Handle picks a handler by command name, and the outcome goes back through Respond and
 * Event, which share one sequence counter. A launch or attach must succeed before requests that
 * need the device are accepted, and configurationDone then either reports the entry stop or starts
 * the machine. The engine borrows the session's symbol table from launch or attach until a
 * disconnect, a lost connection or destruction, whichever comes first.
 */
#include "Session.h"

#include <stdexcept>
#include <string_view>
#include <utility>

namespace Dap {

namespace {

// A request that cannot be carried out; Handle answers it with the message.
struct RequestError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

} // namespace

// The host and the engine are kept by reference and must outlive the session: the destructor may
// still call the engine to hand back its earlier symbols.
Session::Session(Host& h, DebugSession& e, Sender s) : host(h), engine(e), send(std::move(s)) {}

// RequestError is local to this source file, so the session's other sources raise it through this
// method. It must run under Handle, whose catch turns it into a failed response.
void Session::Fail(const std::string& message) { throw RequestError(message); }

void Session::Feed(std::string_view bytes)
{
    if (ended)
        return;
    reader.Feed(bytes);
    // A handler may end the session in mid-buffer, so ended is tested before each message and
    // whatever follows a disconnect is left unhandled.
    while (!ended) {
        std::optional<nlohmann::json> message = reader.Next();
        if (!message)
            break;
        Handle(*message);
    }
    if (!reader.Fault().empty() && !ended) {
        // Nothing after a broken frame can be read: the connection ends, the device goes on.
        Output("pv27-dap: the connection ends: " + reader.Fault(), "stderr");
        ConnectionLost();
    }
}

// The engine names with the client's program while it is attached; the window's names come back
// when it leaves.
void Session::TakeSymbols()
{
    // A second take without a give-back must not save again: it would store the session's own
    // table and lose the earlier one.
    if (!tookSymbols)
        earlierSymbols = engine.Symbols();
    tookSymbols = true;
    engine.SetSymbols(&program.Symbols);
}

// The engine holds a pointer into program, so it must get its earlier table back before the
// session is destroyed. The flag makes repeated calls harmless: the destructor runs this again
// after a disconnect, and nothing happens.
void Session::GiveBackSymbols()
{
    if (tookSymbols)
        engine.SetSymbols(earlierSymbols);
    tookSymbols = false;
}

void Session::ConnectionLost()
{
    if (ended)
        return;
    // Set before the host is called, so that a second loss, or one after a disconnect request,
    // returns early and the host hears of the end once.
    ended = true;
    running = false;
    GiveBackSymbols();
    host.Disconnect(false);
}

// A null or empty body is left out of the response, so handlers with nothing to report can pass
// {}. The message is sent only on failure.
void Session::Respond(const nlohmann::json& request, bool success, nlohmann::json body, const std::string& message)
{
    nlohmann::json response = {{"seq", seq++},
                               {"type", "response"},
                               {"request_seq", request.value("seq", 0)},
                               {"command", request.value("command", "")},
                               {"success", success}};
    if (!body.is_null() && !body.empty())
        response["body"] = std::move(body);
    if (!success)
        response["message"] = message;
    send(Frame(response));
}

void Session::Event(const std::string& name, nlohmann::json body)
{
    nlohmann::json event = {{"seq", seq++}, {"type", "event"}, {"event", name}};
    if (!body.empty())
        event["body"] = std::move(body);
    send(Frame(event));
}

void Session::Output(const std::string& text, const char* category)
{
    Event("output", {{"category", category}, {"output", text + "\n"}});
}

void Session::Handle(const nlohmann::json& request)
{
    static const std::pair<std::string_view, Handler> Handlers[] = {
        {"initialize", &Session::Initialize},
        {"launch", &Session::Launch},
        {"attach", &Session::Attach},
        {"configurationDone", &Session::ConfigurationDone},
        {"disconnect", &Session::Disconnect},
        {"terminate", &Session::Disconnect},
        {"threads", &Session::Threads},
        {"continue", &Session::Continue},
        {"next", &Session::Next},
        {"stepIn", &Session::StepIn},
        {"stepOut", &Session::StepOut},
        {"stepBack", &Session::StepBack},
        {"reverseContinue", &Session::ReverseContinue},
        {"pause", &Session::Pause},
        {"setBreakpoints", &Session::SetBreakpoints},
        {"setInstructionBreakpoints", &Session::SetInstructionBreakpoints},
        {"setExceptionBreakpoints", &Session::SetExceptionBreakpoints},
        {"dataBreakpointInfo", &Session::DataBreakpointInfo},
        {"setDataBreakpoints", &Session::SetDataBreakpoints},
        {"stackTrace", &Session::StackTrace},
        {"scopes", &Session::Scopes},
        {"variables", &Session::Variables},
        {"setVariable", &Session::SetVariable},
        {"readMemory", &Session::ReadMemory},
        {"writeMemory", &Session::WriteMemory},
        {"disassemble", &Session::Disassemble},
        {"evaluate", &Session::Evaluate},
        {"loadedSources", &Session::LoadedSources},
    };
    if (request.value("type", "") != "request" || !request.contains("command") || !request["command"].is_string()) {
        Respond(request, false, {}, "not a request");
        return;
    }
    const std::string command = request["command"];
    for (const auto& [name, handler] : Handlers) {
        if (name != command)
            continue;
        const bool needsDevice = command != "initialize" && command != "launch" && command != "attach" &&
                                 command != "disconnect" && command != "terminate";
        // Handlers report through body: left as an empty object it yields a plain success, filled
        // it is sent along, and set to null it means the handler has responded itself, as those do
        // whose response must come before a stopped event.
        nlohmann::json body = nlohmann::json::object();
        try {
            if (needsDevice && !launched)
                Fail("no firmware yet: launch or attach first");
            (this->*handler)(request, body);
        } catch (const RequestError& e) {
            Respond(request, false, {}, e.what());
            return;
        } catch (const nlohmann::json::exception& e) {
            // A field of the wrong type: the request is refused, the session goes on.
            Respond(request, false, {}, std::string("malformed arguments: ") + e.what());
            return;
        }
        if (body.is_null())
            return; // the handler has answered itself
        Respond(request, true, std::move(body));
        // The client sends its breakpoints after this event, then configurationDone.
        if (command == "launch" || command == "attach")
            Event("initialized");
        return;
    }
    Respond(request, false, {}, "unknown request '" + command + "'");
}

void Session::Initialize(const nlohmann::json&, nlohmann::json& body)
{
    // A request promised here needs its entry in the Handlers table. Stepping granularity is
    // declined, as the step handlers read no arguments.
    body = {
        {"supportsConfigurationDoneRequest", true},
        {"supportsConditionalBreakpoints", true},
        {"supportsHitConditionalBreakpoints", true},
        {"supportsInstructionBreakpoints", true},
        {"supportsDataBreakpoints", true},
        {"supportsStepBack", true},
        {"supportsSetVariable", true},
        {"supportsReadMemoryRequest", true},
        {"supportsWriteMemoryRequest", true},
        {"supportsDisassembleRequest", true},
        {"supportsEvaluateForHovers", true},
        {"supportsLoadedSourcesRequest", true},
        {"supportsTerminateRequest", true},
        {"supportsSteppingGranularity", false},
        {"exceptionBreakpointFilters",
         {{{"filter", "trap"}, {"label", "Traps"}, {"description", "Stop when the processor traps through a vector"}},
          {{"filter", "halt"}, {"label", "HALT mode"}, {"description", "Stop when the processor enters HALT mode"}},
          {{"filter", "wait"}, {"label", "WAIT"}, {"description", "Stop when a WAIT instruction waits"}}}},
    };
}

void Session::Launch(const nlohmann::json& request, nlohmann::json&)
{
    if (launched)
        Fail("a firmware is already running in this session");
    const nlohmann::json arguments = request.value("arguments", nlohmann::json::object());
    if (const std::string error = host.Launch(arguments, program); !error.empty())
        Fail(error);
    stopOnEntry = arguments.value("stopOnEntry", false);
    TakeSymbols();
    // Set only at the end, so a launch that the host refuses can be tried again in the same
    // session.
    launched = true;
}

void Session::Attach(const nlohmann::json& request, nlohmann::json&)
{
    if (launched)
        Fail("already attached");
    const nlohmann::json arguments = request.value("arguments", nlohmann::json::object());
    if (const std::string error = host.Attach(arguments, program); !error.empty())
        Fail(error);
    // The device stops where it is, so that the editor sees it and sets its breakpoints.
    stopOnEntry = true;
    TakeSymbols();
    // Attaching does not set running, so Tick runs no slice and the device stands still while the
    // client sends its breakpoints.
    launched = true;
}

void Session::ConfigurationDone(const nlohmann::json& request, nlohmann::json& body)
{
    Respond(request, true, {});
    configured = true;
    if (stopOnEntry)
        Stopped({StopKind::StepDone, 0, 0, false, 0}, "entry");
    else
        StartRunning();
    body = nullptr; // answered above, before the event that follows from it
}

void Session::Disconnect(const nlohmann::json& request, nlohmann::json& body)
{
    // The arguments are read before anything changes, so a field of the wrong type is refused with
    // the session still open.
    const nlohmann::json arguments = request.value("arguments", nlohmann::json::object());
    const bool terminate = request.value("command", "") == "terminate" || arguments.value("terminateDebuggee", false);
    running = false;
    Respond(request, true, {});
    if (!ended) {
        ended = true;
        GiveBackSymbols();
        host.Disconnect(terminate);
    }
    body = nullptr;
}

void Session::Threads(const nlohmann::json&, nlohmann::json& body)
{
    // The extra pair of braces makes a one-element array around the thread object. Its id 1
    // matches the threadId that Stopped sends.
    body = {{"threads", {{{"id", 1}, {"name", "PV-27"}}}}};
}

void Session::LoadedSources(const nlohmann::json&, nlohmann::json& body)
{
    nlohmann::json sources = nlohmann::json::array();
    for (const std::string& file : program.Lines.Files())
        sources.push_back(SourceOf(file));
    body = {{"sources", sources}};
}

nlohmann::json Session::SourceOf(const std::string& path) const
{
    // Only '/' separates: "src/boot.asm" is named "boot.asm", and a path without a slash is its
    // own name.
    const size_t slash = path.find_last_of('/');
    return {{"name", slash == std::string::npos ? path : path.substr(slash + 1)}, {"path", path}};
}

} // namespace Dap

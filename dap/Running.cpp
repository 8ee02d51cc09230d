// Running the machine for the client: continue, the steps, running backwards, pause, and the
// stopped events that end them.
#include "Session.h"

#include "core/Def.h"
#include "keypad/KeyLegends.h"
#include "keypad/Keys.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace Dap {

namespace {

// Ticks a typed key is held and then left up, so that the firmware's keyboard scan sees each
// press and each release, as when a person types.
constexpr int HoldTicks = 3;

} // namespace

// Callers answer the client and set any step goal before this, so that the next Tick already
// pursues it.
void Session::StartRunning()
{
    EmulationPaused = false;
    running = true;
}

void Session::Tick()
{
    if (!running || ended)
        return;
    // Input goes in before the slice so that the firmware can see it within this tick. As both sit
    // behind the running check, typed keys stay queued while the machine is stopped.
    ApplyDueInput();
    const StopReason reason = engine.RunSlice([](const StopReason&) {});
    if (reason.Stopped())
        Stopped(reason);
}

// Puts the session at rest before telling the client. A step goal still open, say a step over that
// hit a breakpoint inside the call, is cancelled so that a later continue does not pursue it.
// stepReason stands for the kinds the switch leaves alone: a pause reports "pause", and a StepOut
// without a frame reports "step" plus an explaining text.
void Session::Stopped(const StopReason& reason, const char* stepReason)
{
    running = false;
    stepping = false;
    engine.CancelGoal();
    nlohmann::json body = {{"threadId", 1}, {"allThreadsStopped", true}, {"reason", stepReason}};
    switch (reason.Kind) {
    case StopKind::Breakpoint: {
        const bool instruction =
            std::find(instructionBreakpoints.begin(), instructionBreakpoints.end(), reason.Id) != instructionBreakpoints.end();
        body["reason"] = instruction ? "instruction breakpoint" : "breakpoint";
        if (reason.Id != 0)
            body["hitBreakpointIds"] = {reason.Id};
        break;
    }
    case StopKind::Watchpoint:
        body["reason"] = "data breakpoint";
        // Watchpoint 3 goes out as 100003, which keeps it apart from breakpoint 3.
        body["hitBreakpointIds"] = {DataIdBase + reason.Id};
        break;
    case StopKind::Trap:
    case StopKind::HaltMode:
    case StopKind::Wait: body["reason"] = "exception"; break;
    default: break;
    }
    if (reason.Kind != StopKind::None && reason.Kind != StopKind::StepDone)
        body["description"] = StopText(reason);
    if (reason.Kind == StopKind::Trap || reason.Kind == StopKind::HaltMode || reason.Kind == StopKind::Wait ||
        reason.Kind == StopKind::NoFrame || reason.Kind == StopKind::HistoryStart)
        body["text"] = StopText(reason);
    Event("stopped", std::move(body));
}

void Session::Continue(const nlohmann::json& request, nlohmann::json& body)
{
    Respond(request, true, {{"allThreadsContinued", true}});
    // A null body tells Handle that the response is already sent. It is sent first so that no
    // stopped event can precede it; the other handlers here do the same.
    body = nullptr;
    StartRunning();
}

void Session::Next(const nlohmann::json& request, nlohmann::json& body)
{
    Respond(request, true, {});
    body = nullptr;
    // Only the goal is set here; the run slices carry the step out over as many ticks as it needs,
    // so a pause can still cut in.
    engine.BeginStepOver();
    stepping = true;
    StartRunning();
}

void Session::StepIn(const nlohmann::json& request, nlohmann::json& body)
{
    Respond(request, true, {});
    body = nullptr;
    EmulationPaused = false;
    Stopped(engine.StepInto());
}

void Session::StepOut(const nlohmann::json& request, nlohmann::json& body)
{
    Respond(request, true, {});
    body = nullptr;
    if (!engine.BeginStepOut()) {
        Stopped({StopKind::NoFrame, 0, 0, false, PC.Word()});
        return;
    }
    stepping = true;
    StartRunning();
}

void Session::StepBack(const nlohmann::json& request, nlohmann::json& body)
{
    Respond(request, true, {});
    body = nullptr;
    Stopped(engine.StepBack());
}

void Session::ReverseContinue(const nlohmann::json& request, nlohmann::json& body)
{
    Respond(request, true, {});
    body = nullptr;
    Stopped(engine.ReverseContinue());
}

void Session::Pause(const nlohmann::json& request, nlohmann::json& body)
{
    Respond(request, true, {});
    body = nullptr;
    Stopped({StopKind::None, 0, 0, false, PC.Word()}, "pause");
}

// ---- the device's keys from the debug console ----

void Session::TypeText(const std::string& text)
{
    // The whole text is checked before anything is queued, so "a" followed by a tab types nothing
    // at all.
    for (unsigned char c : text)
        if ((c < 0x20 || c > 0x7E) && c != '\n')
            Fail("only printable ASCII characters and line breaks can be typed from the console");
    for (unsigned char c : text) {
        // Only a press entering an empty queue is due at once. "ab" on an empty queue gives waits
        // of 0, 3, 3 and 3 for press, release, press, release.
        typed.push_back({typed.empty() ? 0 : HoldTicks, c, 0});
        typed.push_back({HoldTicks, -1, 0});
    }
}

// A device key by its number (as in docs/keyboard.md) or its legend (case-blind, as "exe" for
// EXE), held and let go as a typed character is. Digits name key numbers: "type 7" types a 7.
void Session::PressKey(const std::string& name)
{
    int key = 0;
    // At most two digits count as a number, which keeps stoi in range. "0" gives key 0 and is
    // refused below; "100" is tried as a legend instead.
    const bool number = !name.empty() && name.size() <= 2 &&
                        std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (number)
        key = std::stoi(name);
    for (const KeyLegends::KeyLegend& legend : KeyLegends::Legends) {
        const std::string_view text = legend.Legend;
        if (!number && text.size() == name.size() &&
            std::equal(text.begin(), text.end(), name.begin(), [](char a, char b) { return std::tolower(a) == std::tolower(b); }))
            key = legend.Key;
    }
    if (key < 1 || key > LastKey)
        Fail("no key '" + name + "': a number 1.." + std::to_string(LastKey) + " or a legend such as EXE, CLR, AC");
    typed.push_back({typed.empty() ? 0 : HoldTicks, 0, key});
    typed.push_back({HoldTicks, -1, 0});
}

void Session::ApplyDueInput()
{
    if (typed.empty())
        return;
    if (typedWait > 0) {
        --typedWait;
        return;
    }
    const Typed next = typed.front();
    typed.pop_front();
    if (next.Character < 0 && next.Key == 0)
        Keys::FormKeyUp();
    else if (next.Key != 0)
        KeyIndex2 = next.Key;
    else if (next.Character == '\n')
        Keys::FormKeyDown(0x0D, false); // Enter
    else
        Keys::FormKeyPress(uint8_t(next.Character));
    // The wait counts the idle ticks before the next event: with 3, three ticks only count down
    // and the fourth applies it.
    typedWait = typed.empty() ? 0 : typed.front().Ticks;
}

} // namespace Dap

#include "TerminationSignals.h"

#include <QApplication>
#include <QMessageBox>
#include <QSocketNotifier>
#include <QWidget>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr int TerminationSignalNumbers[] = {SIGINT, SIGTERM, SIGHUP};

struct SignalState {
    int Socket[2] = {-1, -1}; // the handler may only write to a descriptor; a notifier reads it
    std::function<void()> CloseAction;
    bool Requested = false; // a signal has come
    bool Pending = false;   // one came before there was an action to take
};

SignalState& State()
{
    static SignalState state;
    return state;
}

void SetHandler(int signalNumber, void (*handler)(int))
{
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(signalNumber, &action, nullptr);
}

void OnTerminationSignal(int signalNumber)
{
    SetHandler(signalNumber, SIG_DFL);
    const char byte = char(signalNumber);
    [[maybe_unused]] const ssize_t written = write(State().Socket[1], &byte, 1);
}

bool Ignored(int signalNumber)
{
    struct sigaction current {};
    return sigaction(signalNumber, nullptr, &current) == 0 && current.sa_handler == SIG_IGN;
}

// A warning box runs an event loop of its own, so the signal can come while it waits: closing it
// lets start-up go on to the point where the window can take its close sequence.
void CloseWarningBoxes()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (qobject_cast<QMessageBox*>(widget) && widget->isVisible())
            widget->close();
    }
}

void OnSignalRead()
{
    SignalState& state = State();
    char byte;
    if (read(state.Socket[0], &byte, 1) != 1)
        return;
    state.Requested = true;
    if (state.CloseAction) {
        state.CloseAction();
    } else {
        state.Pending = true;
        CloseWarningBoxes();
    }
}

} // namespace

void CatchTerminationSignals()
{
    SignalState& state = State();
    state.CloseAction = nullptr;
    state.Requested = state.Pending = false;
    if (state.Socket[0] < 0) {
        if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, state.Socket) != 0)
            return;
        auto* notifier = new QSocketNotifier(state.Socket[0], QSocketNotifier::Read, QCoreApplication::instance());
        QObject::connect(notifier, &QSocketNotifier::activated, OnSignalRead);
    }
    for (int signalNumber : TerminationSignalNumbers) {
        if (!Ignored(signalNumber))
            SetHandler(signalNumber, OnTerminationSignal);
    }
}

void CloseOnTerminationSignals(std::function<void()> close)
{
    SignalState& state = State();
    if (state.Socket[0] < 0)
        CatchTerminationSignals();
    state.CloseAction = std::move(close);
    if (!state.Pending || !state.CloseAction)
        return;
    state.Pending = false;
    // Queued: the caller may not be in its event loop yet, which the close sequence ends.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [] { State().CloseAction(); }, Qt::QueuedConnection);
}

bool TerminationRequested() { return State().Requested; }

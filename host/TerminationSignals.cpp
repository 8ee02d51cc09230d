#include "TerminationSignals.h"

#include <QApplication>
#include <QMessageBox>
#include <QSocketNotifier>
#include <QWidget>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <ctime>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr int TerminationSignalNumbers[] = {SIGINT, SIGTERM, SIGHUP};

// A later signal ends the program the default way only when it comes this long after the first and
// no close runs: the window is stuck (or long closed), and the user's second Ctrl+C is the way out.
// Sooner, or while the close runs, it is let go: the close ends the program with the RAM saved, and
// a signal that cut it short would lose what the close was writing.
constexpr int64_t StuckAfterNanoseconds = 3'000'000'000;

int64_t Now()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return std::max<int64_t>(1, int64_t(now.tv_sec) * 1'000'000'000 + now.tv_nsec);
}

struct SignalState {
    int Socket[2] = {-1, -1}; // the handler may only write to a descriptor; a notifier reads it
    // What the handler reads and writes besides: lock-free atomics only.
    std::atomic<int64_t> FirstSignalAt{0}; // CLOCK_MONOTONIC in nanoseconds, 0 before the first signal
    std::atomic<bool> CloseBegun{false};
    std::function<void()> CloseAction;
    bool Requested = false; // a signal has come
    bool Pending = false;   // one came before there was an action to take
};
static_assert(std::atomic<bool>::is_always_lock_free && std::atomic<int64_t>::is_always_lock_free);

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
    SignalState& state = State();
    const int savedErrno = errno;
    const int64_t now = Now();
    int64_t first = 0;
    if (state.FirstSignalAt.compare_exchange_strong(first, now)) {
        const char byte = char(signalNumber);
        [[maybe_unused]] const ssize_t written = write(state.Socket[1], &byte, 1);
    } else if (!state.CloseBegun && now - first >= StuckAfterNanoseconds) {
        SetHandler(signalNumber, SIG_DFL);
        raise(signalNumber);
    }
    errno = savedErrno;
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
        state.CloseBegun = true;
        state.CloseAction();
        state.CloseBegun = false; // what it had to save is saved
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
    state.FirstSignalAt = 0;
    state.CloseBegun = false;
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
        QCoreApplication::instance(),
        [] {
            State().CloseBegun = true;
            State().CloseAction();
            State().CloseBegun = false;
        },
        Qt::QueuedConnection);
}

bool TerminationRequested() { return State().Requested; }

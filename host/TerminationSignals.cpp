#include "TerminationSignals.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr int TerminationSignalNumbers[] = {SIGINT, SIGTERM, SIGHUP};

// The handler may only write to a descriptor; the notifier reads it on the user-interface thread.
int SignalSocket[2] = {-1, -1};

std::function<void()>& CloseAction()
{
    static std::function<void()> action;
    return action;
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
    [[maybe_unused]] const ssize_t written = write(SignalSocket[1], &byte, 1);
}

} // namespace

void CloseOnTerminationSignals(std::function<void()> close)
{
    CloseAction() = std::move(close);
    if (SignalSocket[0] < 0) {
        if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, SignalSocket) != 0)
            return;
        auto* notifier = new QSocketNotifier(SignalSocket[0], QSocketNotifier::Read, QCoreApplication::instance());
        QObject::connect(notifier, &QSocketNotifier::activated, [] {
            char byte;
            if (read(SignalSocket[0], &byte, 1) == 1 && CloseAction())
                CloseAction()();
        });
    }
    for (int signalNumber : TerminationSignalNumbers)
        SetHandler(signalNumber, OnTerminationSignal);
}

// pv27-dap: a Debug Adapter Protocol server on standard input and output, so that an editor
// debugs firmware at source level. Requests are read between run slices of 10 ms, so a pause is
// heard while the firmware runs.
#include "DeviceHost.h"
#include "dap/Session.h"

#include <QCoreApplication>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <poll.h>
#include <string_view>
#include <unistd.h>

namespace {

bool WriteAll(const std::string& bytes)
{
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(STDOUT_FILENO, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += size_t(n);
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    // The one optional argument is what debug clients pass to name the transport.
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::printf("usage: pv27-dap [--stdio]\n"
                        "  a Debug Adapter Protocol server on standard input and output; see docs/editor-debugging.md\n");
            return 0;
        }
        if (!arg.empty() && arg != "--stdio") {
            std::fprintf(stderr, "pv27-dap: unknown argument '%s'\n", argv[i]);
            return 2;
        }
    }
    std::signal(SIGPIPE, SIG_IGN);
    QCoreApplication app(argc, argv);

    bool broken = false;
    DebugSession engine;
    Dap::Session* current = nullptr;
    DeviceHost host([&current](const std::string& text) {
        if (current)
            current->Output(text);
    });
    Dap::Session session(host, engine, [&broken](const std::string& framed) {
        if (!broken && !WriteAll(framed))
            broken = true;
    });
    current = &session;

    using Clock = std::chrono::steady_clock;
    auto nextTick = Clock::now();
    char buffer[65536];
    while (!session.Ended() && !broken) {
        int timeout = -1;
        if (session.Running()) {
            const auto now = Clock::now();
            timeout = nextTick > now ? int(std::chrono::duration_cast<std::chrono::milliseconds>(nextTick - now).count()) : 0;
        }
        pollfd in{STDIN_FILENO, POLLIN, 0};
        const int ready = poll(&in, 1, timeout);
        if (ready < 0 && errno != EINTR)
            break;
        if (ready > 0) {
            const ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                session.ConnectionLost(); // the client went away without a disconnect
                break;
            }
            session.Feed(std::string_view(buffer, size_t(n)));
        }
        if (session.Running() && Clock::now() >= nextTick) {
            session.Tick();
            nextTick += std::chrono::milliseconds(10);
            // After a long stop the ticks start again from now rather than catching up.
            if (Clock::now() - nextTick > std::chrono::milliseconds(100))
                nextTick = Clock::now();
        } else if (!session.Running()) {
            nextTick = Clock::now();
        }
    }
    if (!session.Fault().empty())
        std::fprintf(stderr, "pv27-dap: %s\n", session.Fault().c_str());
    return session.Fault().empty() ? 0 : 1;
}

// A FIFO with nobody on the other side, for tests that expect the code under test never to wait on
// it. Should an open wait all the same, the guard opens the other end after a while, which lets the
// open go on, then closes it again (a read then ends, a write fails): the test fails on Waited()
// instead of hanging. Standard library and POSIX only.
#pragma once

#include <chrono>
#include <condition_variable>
#include <csignal>
#include <fcntl.h>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

class FifoGuard {
public:
    explicit FifoGuard(std::string fifoPath, std::chrono::milliseconds patience = std::chrono::milliseconds(3000))
        : path(std::move(fifoPath))
    {
        made = ::mkfifo(path.c_str(), 0600) == 0;
        // A write that the guard lets go on fails with EPIPE rather than ending the test program.
        std::signal(SIGPIPE, SIG_IGN);
        watcher = std::thread([this, patience] {
            std::unique_lock lock(mutex);
            if (wake.wait_for(lock, patience, [this] { return done; }))
                return;
            waited = true;
            // Read and write at once: whichever open waits, this one is its other side.
            const int fd = ::open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
            wake.wait_for(lock, std::chrono::milliseconds(200), [this] { return done; });
            if (fd >= 0)
                ::close(fd);
        });
    }
    FifoGuard(const FifoGuard&) = delete;
    FifoGuard& operator=(const FifoGuard&) = delete;
    ~FifoGuard()
    {
        {
            std::lock_guard lock(mutex);
            done = true;
        }
        wake.notify_all();
        watcher.join();
    }

    bool Made() const { return made; }
    // Whether anything was still waiting on the FIFO when the patience ran out.
    bool Waited() const
    {
        std::lock_guard lock(mutex);
        return waited;
    }
    // Whether it is still a FIFO (not replaced by a regular file).
    bool StillAFifo() const
    {
        struct stat info {};
        return ::lstat(path.c_str(), &info) == 0 && S_ISFIFO(info.st_mode);
    }

private:
    std::string path;
    bool made = false;
    bool waited = false;
    bool done = false;
    mutable std::mutex mutex;
    std::condition_variable wake;
    std::thread watcher;
};

// A reader at a FIFO, there before anything writes to it (a write never waits for a reader to
// come): it reads on a thread of its own until the writer closes.
class FifoReader {
public:
    explicit FifoReader(const std::string& path)
    {
        fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            return;
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
        reader = std::thread([this] {
            // Nothing to read before a writer came: the end of the file comes only after one left.
            bool writerCame = false;
            char chunk[65536];
            for (;;) {
                const ssize_t n = ::read(fd, chunk, sizeof chunk);
                if (n > 0) {
                    writerCame = true;
                    received.append(chunk, size_t(n));
                } else if (n == 0 && writerCame) {
                    break;
                } else if (n == 0) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                } else if (errno != EINTR) {
                    break;
                }
            }
        });
    }
    FifoReader(const FifoReader&) = delete;
    FifoReader& operator=(const FifoReader&) = delete;
    ~FifoReader() { Received(); }

    // What came, once the writer has closed.
    const std::string& Received()
    {
        if (reader.joinable())
            reader.join();
        if (fd >= 0)
            ::close(fd);
        fd = -1;
        return received;
    }

private:
    int fd = -1;
    std::string received;
    std::thread reader;
};

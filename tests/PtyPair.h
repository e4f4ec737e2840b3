#pragma once
// A pseudo-terminal made by the test: the link opens the device, the test plays the far end.

#include "helpers/ByteStr.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <string>
#include <termios.h>
#include <unistd.h>

class PtyPair {
public:
    PtyPair() {
        int slave = -1;
        char name[256] = {};
        if (openpty(&master_, &slave, name, nullptr, nullptr) == 0) {
            termios t{};
            tcgetattr(slave, &t);
            cfmakeraw(&t);
            tcsetattr(slave, TCSANOW, &t);
            ::close(slave); // the link opens the device by name
            // Programs the test starts must not hold the far end too.
            ::fcntl(master_, F_SETFD, FD_CLOEXEC);
            path_ = name;
        }
    }
    ~PtyPair() { CloseMaster(); }
    PtyPair(const PtyPair&) = delete;
    PtyPair& operator=(const PtyPair&) = delete;

    bool ok() const { return master_ >= 0 && !path_.empty(); }
    const std::string& path() const { return path_; }

    void Write(const zel::Bytes& b) const {
        if (::write(master_, b.data(), b.size()) < 0)
            perror("pty write");
    }

    // Reads what the link wrote, up to `want` bytes, waiting at most timeoutMs in total.
    zel::Bytes Read(size_t want, int timeoutMs) const {
        zel::Bytes out;
        for (int waited = 0; out.size() < want && waited < timeoutMs; waited += 10) {
            pollfd p{master_, POLLIN, 0};
            if (poll(&p, 1, 10) > 0 && (p.revents & POLLIN)) {
                char buf[512];
                const ssize_t n = ::read(master_, buf, sizeof buf);
                if (n > 0)
                    out.append(buf, static_cast<size_t>(n));
            }
        }
        return out;
    }

    void CloseMaster() {
        if (master_ >= 0)
            ::close(master_);
        master_ = -1;
    }

private:
    int master_ = -1;
    std::string path_;
};

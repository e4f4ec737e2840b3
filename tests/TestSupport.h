#pragma once
// What many tests need: hex text, little-endian words of the reader's blocks, the serial-port
// environment, a clock moved by hand, and waiting on the event loop.

#include "TempDir.h"
#include "comm/EventPump.h"
#include "comm/TCommManager.h"
#include "comm/TickCount.h"
#include "helpers/ByteStr.h"

#include <QTimer>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>

namespace zel::test {

// Bytes from hex text; blanks between the pairs are allowed.
inline Bytes Hex(const char* text) {
    return HexTextToBytes(text);
}

// The little-endian word at a byte offset of a block (the parameter and scan blocks).
template <class Block> uint16_t LeWord(const Block& block, size_t offset) {
    return static_cast<uint16_t>(static_cast<uint8_t>(block[offset]) |
                                 static_cast<uint8_t>(block[offset + 1]) << 8);
}
template <class Block> void SetLeWord(Block& block, size_t offset, uint16_t value) {
    block[offset] = static_cast<uint8_t>(value & 0xFF);
    block[offset + 1] = static_cast<uint8_t>(value >> 8);
}

// Points COM<n> at a device path for the lifetime of the object.
class ComEnv {
public:
    ComEnv(int n, const std::string& path) : FName("ZEL_COM" + std::to_string(n)) {
        ::setenv(FName.c_str(), path.c_str(), 1);
    }
    ~ComEnv() { ::unsetenv(FName.c_str()); }
    ComEnv(const ComEnv&) = delete;
    ComEnv& operator=(const ComEnv&) = delete;

private:
    std::string FName;
};

// The tick counter, moved by hand for the lifetime of the object.
class FakeClock {
public:
    explicit FakeClock(uint32_t start) : FNow(start) {
        SetTickSource([this] { return FNow; });
    }
    ~FakeClock() { SetTickSource({}); }
    FakeClock(const FakeClock&) = delete;
    FakeClock& operator=(const FakeClock&) = delete;
    void Set(uint32_t t) { FNow = t; }
    uint32_t Now() const { return FNow; }
    void Advance(uint32_t ms) { FNow += ms; }

private:
    uint32_t FNow;
};

// A manager that keeps what reaches its data operation.
class RecordingManager : public TCommManager {
public:
    void DataArrived(Bytes& buffer) override {
        received += buffer;
        buffer.clear();
    }
    Bytes received;
};

// Runs the event loop until done() or ms have passed; true when done. done() is looked at
// whenever an event arrives, and every pollMs when set: for a condition no event announces
// (another process's listening port, a descriptor that is no Qt object).
inline bool WaitFor(const std::function<bool()>& done, uint32_t ms = 3000, int pollMs = 0) {
    QTimer poll;
    if (pollMs > 0) {
        QObject::connect(&poll, &QTimer::timeout, [] {});
        poll.start(pollMs);
    }
    return WaitUntil(done, ms);
}

} // namespace zel::test

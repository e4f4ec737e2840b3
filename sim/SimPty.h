#pragma once
// The serial side of the bus: a pseudo-terminal in raw mode whose master the simulator holds,
// optionally reached through a symlink the tool can be pointed at.

#include "helpers/ByteStr.h"
#include "sim/UartLine.h"

#include <functional>
#include <memory>
#include <string>

class QSocketNotifier;

namespace zel::sim {

class SimPty {
public:
    SimPty();
    ~SimPty();
    SimPty(const SimPty&) = delete;
    SimPty& operator=(const SimPty&) = delete;

    // Creates the pseudo-terminal; a non-empty linkPath becomes a symlink to its device.
    bool Open(const std::string& linkPath);
    // Hangs up on the tool: closes the pseudo-terminal and opens a fresh one, re-pointing the link.
    bool Reopen();
    void Write(const Bytes& bytes);
    const std::string& Path() const { return FPath; }
    const std::string& ErrorText() const { return FError; }
    // The line settings the tool (or a converter) put on the terminal, as its slave side holds
    // them now.
    std::optional<LineFormat> PeerLine() const { return TerminalLine(FSlave); }

    std::function<void(const Bytes& chunk)> onData;

private:
    bool Create();
    bool PlaceLink();
    void Close();
    void ReadAvailable();
    bool Fail(const std::string& what);

    int FMaster = -1;
    // Held open so the master never sees a hang-up while the tool has the port closed.
    int FSlave = -1;
    std::unique_ptr<QSocketNotifier> FNotifier;
    std::string FPath;
    std::string FLink;
    std::string FError;
};

} // namespace zel::sim

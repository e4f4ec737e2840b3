#pragma once
// zel-sim's command line: what to listen on and which readers, with which faults, to simulate.

#include "sim/ReaderConfig.h"
#include "sim/UartLine.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zel::sim {

struct Endpoint {
    std::string host;
    uint16_t port = 0;
};

// A word of a reader's block as it starts.
struct InitialWord {
    int reader;
    size_t offset;
    uint16_t value;
};

struct SimOptions {
    static constexpr const char* kDefaultHost = "127.0.0.1";

    std::optional<Endpoint> tcp;
    std::optional<Endpoint> udp;
    std::optional<Endpoint> udpPeer;
    bool pty = false;
    std::string ptyLink;
    bool lineTiming = false;
    std::optional<LineFormat> line; // --line: the readers' line, else 9600 8N2
    std::optional<uint32_t> exposureMs;
    std::vector<InitialWord> words; // --set
    std::optional<int> maxClients;
    std::optional<uint32_t> idleSeconds; // 0: never
    std::vector<ReaderConfig> readers;   // reader 1, answering both probes, when none is given
    bool help = false;
    bool version = false;
};

// Parses the arguments after the program name; on failure returns nothing and sets error.
std::optional<SimOptions> ParseSimOptions(const std::vector<std::string>& args, std::string& error);

std::string SimHelpText();

} // namespace zel::sim

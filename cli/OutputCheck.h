#pragma once
// The files a run will write (-o, --report, --pcap), checked before any bus is opened: each can
// be written where it is named, and none is another's or the profile being read.

#include "cli/CliOptions.h"

#include <QString>

namespace zel::cli {

// Empty when every output can go where it is named; else the usage error.
QString CheckOutputs(const CliOptions& o);

} // namespace zel::cli

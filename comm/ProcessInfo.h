#pragma once
// Another process of this machine as a lock names it: whether it still runs and what it runs.

#include <QString>

#include <cstdint>
#include <optional>

namespace zel {

// Whether process `pid` exists (of any user).
bool ProcessAlive(int64_t pid);

// "minicom -D /dev/ttyUSB0 (process 1234)": its command line from /proc (its name when that
// cannot be read), control characters neutralised, for a refusal naming who holds a lock.
QString DescribeProcess(int64_t pid);

// The process holding a flock on the file `fd` is open on (from /proc/locks), if one is listed.
std::optional<int64_t> FlockHolder(int fd);

} // namespace zel

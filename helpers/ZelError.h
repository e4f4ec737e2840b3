#pragma once
// The one exception type: raised only for the few failures that leave a handler and reach the
// window's error box. Everything else is a numeric code.

#include <stdexcept>
#include <string>

namespace zel {

class ZelError : public std::runtime_error {
public:
    explicit ZelError(const std::string& what) : std::runtime_error(what) {}
};

} // namespace zel

#pragma once
// Reader numbers as typed: "3", "1-10,20,30-40", "all" (1-255).

#include <QString>

#include <optional>
#include <vector>

namespace zel::commission {

inline constexpr int kFirstReader = 1;
inline constexpr int kLastReader = 255;

// Ascending, without duplicates; nothing, with error set, when a piece is not a number or range
// of reader numbers.
std::optional<std::vector<int>> ParseAddressList(const QString& text, QString& error);

} // namespace zel::commission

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

// The other way: sorted runs of numbers, "1–2, 4–9, 11–40" ("none" when there are none); the dash
// a hyphen where the text is typed back, as byte offsets are.
QString RangesText(std::vector<int> numbers, QChar dash = QChar(0x2013));

} // namespace zel::commission

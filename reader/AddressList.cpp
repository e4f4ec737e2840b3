/*
 * Turns a typed list of reader numbers into an ascending vector, and a vector of numbers back into
 * text with its runs joined. Parsing goes piece by piece between commas and gives up at the first
 * bad one; a set takes care of order and of ranges that overlap.
 */
#include "reader/AddressList.h"

#include <QStringList>

#include <algorithm>
#include <set>

namespace zel::commission {

namespace {

// Spaces only: a tab or a line break is no part of a list as typed.
QString Trim(const QString& s) {
    qsizetype a = 0, b = s.size();
    while (a < b && s[a] == u' ')
        ++a;
    while (b > a && s[b - 1] == u' ')
        --b;
    return s.mid(a, b - a);
}

// A reader number in decimal, 1-255.
std::optional<int> ToReader(const QString& text) {
    // Checked apart from toInt, which would also take a sign or surrounding whitespace; toInt
    // still catches a number too large for int.
    const bool digits = !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) {
        return c >= u'0' && c <= u'9';
    });
    bool ok = false;
    const int v = text.toInt(&ok);
    if (!digits || !ok || v < kFirstReader || v > kLastReader)
        return std::nullopt;
    return v;
}

} // namespace

std::optional<std::vector<int>> ParseAddressList(const QString& text, QString& error) {
    if (Trim(text) == "all") {
        std::vector<int> every(kLastReader);
        for (int i = 0; i < kLastReader; ++i)
            every[i] = i + 1;
        return every;
    }
    std::set<int> numbers;
    // An empty text or a doubled comma yields an empty piece, which is refused.
    for (const QString& part : text.split(u',')) {
        const QString piece = Trim(part);
        const qsizetype dash = piece.indexOf(u'-');
        // The halves are not trimmed, so "1 - 10" is refused while " 1-10 " passes.
        const auto first = ToReader(piece.left(dash < 0 ? piece.size() : dash));
        const auto last = dash < 0 ? first : ToReader(piece.mid(dash + 1));
        if (!first || !last || *last < *first) {
            error = "'" + piece + "' is not a reader number or range (1-255, e.g. 3 or 1-10)";
            return std::nullopt;
        }
        for (int n = *first; n <= *last; ++n)
            numbers.insert(n);
    }
    return std::vector<int>(numbers.begin(), numbers.end());
}

QString RangesText(std::vector<int> numbers, QChar dash) {
    std::sort(numbers.begin(), numbers.end());
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    QStringList runs;
    for (size_t i = 0; i < numbers.size();) {
        size_t j = i;
        // Extends j to the last number of the run: 1, 2, 4 gives "1–2" and then "4".
        while (j + 1 < numbers.size() && numbers[j + 1] == numbers[j] + 1)
            ++j;
        runs << (j == i ? QString::number(numbers[i])
                        : QString::number(numbers[i]) + dash + QString::number(numbers[j]));
        i = j + 1;
    }
    return runs.isEmpty() ? QStringLiteral("none") : runs.join(", ");
}

} // namespace zel::commission

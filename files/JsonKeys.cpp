/*
 * Scans JSON text directly to find a repeated key or to name the place of a byte offset. Both
 * scans keep a stack of Levels, one per open container: brackets push and pop, strings are skipped
 * whole so that punctuation inside them does not count, and commas lead on to the next member or
 * element. Child turns the top of the stack into a dotted path.
 */
#include "files/JsonKeys.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>

#include <vector>

namespace zel::commission {

namespace {

constexpr char16_t kFirstPrintable = 0x20;
constexpr char16_t kDelete = 0x7F;

// One open object or array while scanning.
struct Level {
    bool object = false;
    QString path;       // of this container, dotted
    // Filled by DuplicateKey alone. Each open object has its own set, so the same key in two
    // sibling objects is no duplicate.
    QSet<QString> keys; // objects: the keys seen so far
    QString lastKey;
    bool expectKey = false; // objects: the next string is a key
    int index = 0;          // arrays: the element being read
};

// The string token starting at `at` (a quote), quotes included; `at` moves past its end.
QByteArray SkipString(const QByteArray& json, qsizetype& at) {
    const qsizetype start = at++;
    // A backslash takes the next character with it, so an escaped quote does not end the string.
    // For a string that is cut off, `at` may land beyond the end of json, which the callers' loop
    // conditions allow for.
    while (at < json.size() && json[at] != '"')
        at += json[at] == '\\' ? 2 : 1;
    ++at;
    return json.mid(start, at - start);
}

QString Decoded(const QByteArray& token) {
    // Wrapped in an array because a QJsonDocument holds an array or an object at its top. A token
    // that cannot be decoded yields an empty string.
    return QJsonDocument::fromJson("[" + token + "]").array().at(0).toString();
}

// The path of the value being read in `parent`; array elements as [] or, `indexed`, as [n].
QString Child(const Level& parent, bool indexed = false) {
    const QString name = parent.object ? KeyText(parent.lastKey)
                         : indexed     ? QStringLiteral("[%1]").arg(parent.index)
                                       : QStringLiteral("[]");
    if (parent.path.isEmpty())
        return name;
    return parent.object ? parent.path + "." + name : parent.path + name;
}

} // namespace

QString KeyText(const QString& key) {
    QString out;
    for (const QChar c : key)
        out += c.unicode() < kFirstPrintable || c.unicode() == kDelete
                   ? QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QChar('0'))
                   : QString(c);
    return out;
}

QString DuplicateKey(const QByteArray& json) {
    std::vector<Level> stack;
    for (qsizetype at = 0; at < json.size();) {
        const char c = json[at];
        if (c == '"') {
            const QByteArray token = SkipString(json, at);
            if (stack.empty() || !stack.back().object || !stack.back().expectKey)
                continue; // a value
            Level& top = stack.back();
            const QString text = Decoded(token);
            top.expectKey = false;
            top.lastKey = text;
            if (top.keys.contains(text))
                return (top.path.isEmpty() ? QString() : top.path + ".") + KeyText(text);
            top.keys.insert(text);
            continue;
        }
        if (c == '{' || c == '[') {
            Level next;
            next.object = c == '{';
            next.expectKey = next.object;
            next.path = stack.empty() ? QString() : Child(stack.back());
            stack.push_back(next);
        } else if ((c == '}' || c == ']') && !stack.empty()) {
            stack.pop_back();
        } else if (c == ',' && !stack.empty() && stack.back().object) {
            stack.back().expectKey = true;
        }
        ++at;
    }
    return {};
}

QString KeyAt(const QByteArray& json, qsizetype offset) {
    std::vector<Level> stack;
    // A container that starts at offset itself is not entered. In {"a":1,"b":2} offset 5 gives a,
    // while offset 7, just after the comma, gives an empty path.
    for (qsizetype at = 0; at < json.size() && at < offset;) {
        const char c = json[at];
        if (c == '"') {
            const QByteArray token = SkipString(json, at);
            if (!stack.empty() && stack.back().object && stack.back().expectKey) {
                stack.back().expectKey = false;
                stack.back().lastKey = Decoded(token);
            }
            continue;
        }
        if (c == '{' || c == '[') {
            Level next;
            next.object = c == '{';
            next.expectKey = next.object;
            next.path = stack.empty() ? QString() : Child(stack.back(), true);
            stack.push_back(next);
        } else if ((c == '}' || c == ']') && !stack.empty()) {
            stack.pop_back();
        } else if (c == ',' && !stack.empty()) {
            stack.back().expectKey = stack.back().object;
            // Elements are counted by their commas: after two of them inside readers the index is
            // 2, and the key block in that element gives readers[2].block.
            stack.back().index += stack.back().object ? 0 : 1;
        }
        ++at;
    }
    if (stack.empty())
        return {};
    const Level& top = stack.back();
    if (top.object && (top.expectKey || top.lastKey.isEmpty()))
        return top.path; // between members
    return Child(top, true);
}

} // namespace zel::commission

#pragma once
// What a JSON parser does not tell: a key given twice in one object (the parser keeps the last
// one silently), and a key shown in a message so that control characters in it stay readable.

#include <QByteArray>
#include <QString>

namespace zel::commission {

// The dotted path of the first key that stands twice in one object ("parameters.SECURITY_LEVEL"),
// in KeyText form; empty when there is none. `json` must be well-formed.
QString DuplicateKey(const QByteArray& json);

// The dotted path, array elements indexed ("readers[2].block"), of the value that byte `offset`
// lies in; empty at the top level. For a parser's error offset: where the file went wrong.
QString KeyAt(const QByteArray& json, qsizetype offset);

// The key as a message can show it: control characters (a NUL, say) as \u0000.
QString KeyText(const QString& key);

} // namespace zel::commission

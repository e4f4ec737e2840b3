#pragma once
// What a JSON parser does not tell: a key given twice in one object (the parser keeps the last
// one silently), and a key shown in a message so that control characters in it stay readable.

#include <QByteArray>
#include <QString>

namespace zel::commission {

// The dotted path of the first key that stands twice in one object ("parameters.SECURITY_LEVEL"),
// in KeyText form; empty when there is none. `json` must be well-formed.
QString DuplicateKey(const QByteArray& json);

// The key as a message can show it: control characters (a NUL, say) as \u0000.
QString KeyText(const QString& key);

} // namespace zel::commission

#pragma once
// Files are read only when they are what they claim to be: a regular file of sane size. A link
// to /dev/zero, a FIFO or a terminal is refused at once, before a byte is read.

#include <QByteArray>
#include <QString>

namespace zel::commission {

// Empty on success with the whole file in `bytes`, else why (not naming the file).
QString LoadRegularFile(const QString& path, qint64 maxBytes, QByteArray& bytes);

} // namespace zel::commission

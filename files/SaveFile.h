#pragma once
// Files are written whole or not at all: a crash or a full disk leaves the old file in place.
// Both go through SaveStream, the one writer.

#include <QByteArray>
#include <QString>

#include <functional>

class QIODevice;

namespace zel::commission {

// Empty on success, else why, naming the file.
QString SaveFile(const QString& path, const QByteArray& data);
// The same for a writer that streams into a device (the PDF report, an image): what it writes
// is gathered in memory and saved whole.
QString SaveFileWith(const QString& path, const std::function<bool(QIODevice&)>& write);

} // namespace zel::commission

/*
 * Writes through QSaveFile, so the target keeps its old content until commit puts the finished
 * file in its place.
 */
#include "records/SaveFile.h"

#include <QSaveFile>

namespace zel::commission {

QString SaveFileWith(const QString& path, const std::function<bool(QIODevice&)>& write) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return path + ": " + file.errorString();
    if (!write(file)) {
        file.cancelWriting();
        // The callback can fail without a device error, which leaves no error text to pass on.
        return path + ": " +
               (file.error() != QFileDevice::NoError ? file.errorString()
                                                     : QStringLiteral("not written"));
    }
    if (!file.commit())
        return path + ": " + file.errorString();
    return {};
}

QString SaveFile(const QString& path, const QByteArray& data) {
    // A short write counts as failure too.
    return SaveFileWith(path, [&](QIODevice& d) { return d.write(data) == data.size(); });
}

} // namespace zel::commission

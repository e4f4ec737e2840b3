/*
 * Saves data whole through SaveStream; SaveFileWith first gathers a writer's output in memory, so
 * a writer that returns false never touches the target.
 */
#include "files/SaveFile.h"

#include "files/SaveStream.h"

#include <QBuffer>

namespace zel::commission {

QString SaveFileWith(const QString& path, const std::function<bool(QIODevice&)>& write) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    if (!write(buffer))
        return path + ": not written";
    return SaveFile(path, buffer.data());
}

QString SaveFile(const QString& path, const QByteArray& data) {
    SaveStream file(path);
    // The result can be ignored: SaveStream remembers the first failure and Commit returns it.
    file.Write(data);
    return file.Commit();
}

} // namespace zel::commission

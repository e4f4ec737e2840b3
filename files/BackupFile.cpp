/*
 * Writes a backup of reader blocks as JSON and reads it back strictly. Loading goes from the
 * file's bytes through ParseBackup to BackupOf, which checks the format and version, then the
 * keys, then the buses, then the readers that refer to those buses. A failed check in those steps
 * throws a Refusal naming the key, and ParseBackup turns it into the error text, so callers get
 * either a whole backup or none. The block is what counts: the layout type and the named settings
 * are only compared with it.
 */
#include "files/BackupFile.h"

#include "files/JsonKeys.h"
#include "files/LoadFile.h"
#include "files/SaveFile.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <map>

namespace zel::commission {

namespace {

constexpr int kBlockHexDigits = 2 * kBlockSize;
constexpr int kLastReader = 255;

const QStringList kTopKeys = {"format",   "schemaVersion", "createdAt", "tool",
                              "operator", "site",          "buses",     "readers"};
// The tool, operator and site may be left out; the other known keys may not.
const QStringList kTopRequired = {"format", "schemaVersion", "createdAt", "buses", "readers"};
// Given to CheckKeys as both the known and the required keys, so a reader must have exactly these.
const QStringList kReaderKeys = {"bus", "reader", "model", "layoutType", "block", "parameters"};

// Thrown inside this file only; ParseBackup turns it into the error text.
struct Refusal {
    // The whole message, starting with the path of the key at fault.
    QString text;
};

[[noreturn]] void Refuse(const QString& key, const QString& why) {
    throw Refusal{key + ": " + why};
}

bool IsWholeNumber(const QJsonValue& v) {
    // For a fraction toInteger falls back to 0, so 2.5 is compared with 0 and fails, while 3.0
    // passes.
    return v.isDouble() && v.toDouble() == static_cast<double>(v.toInteger());
}

int WholeNumber(const QJsonValue& v, const QString& key, int low, int high) {
    // The range is checked on the 64-bit value before the cast; otherwise 4294967297 could wrap
    // round to 1 and pass as a reader number.
    if (!IsWholeNumber(v) || v.toInteger() < low || v.toInteger() > high)
        Refuse(key, QStringLiteral("expected a whole number %1-%2").arg(low).arg(high));
    return static_cast<int>(v.toInteger());
}

QString Text(const QJsonValue& v, const QString& key) {
    if (!v.isString())
        Refuse(key, "expected a string");
    return v.toString();
}

void CheckKeys(const QJsonObject& o, const QStringList& known, const QStringList& required,
               const QString& prefix) {
    // Unknown keys are looked for first, so a misspelt required key is reported as it stands in
    // the file and not as missing.
    for (auto it = o.begin(); it != o.end(); ++it)
        if (!known.contains(it.key()))
            Refuse(prefix + KeyText(it.key()), "unknown key");
    for (const QString& k : required)
        if (!o.contains(k))
            Refuse(prefix + k, "missing");
}

// The bytes cut short explain the parser's error better than its own words do.
QString NotJson(const QByteArray& bytes, const QJsonParseError& parse) {
    // Trailing white space is not counted, so that a file cut off after a space or line break
    // still counts as cut short.
    qsizetype end = bytes.size();
    while (end > 0 && QChar::isSpace(static_cast<uchar>(bytes[end - 1])))
        --end;
    if (end == 0)
        return "truncated: the file is empty";
    const QString key = KeyAt(bytes, parse.offset);
    const QString where = key.isEmpty() ? QString() : " inside " + key;
    // An error at or past the last byte that matters means the text ran out. For {"a": followed by
    // one space, end is 5, and an offset of 5 or more is reported as truncated.
    if (parse.offset >= end)
        return QStringLiteral("truncated: the file ends%1 (byte %2)").arg(where).arg(end);
    return QStringLiteral("not JSON: %1 at byte %2%3")
        .arg(parse.errorString())
        .arg(parse.offset)
        .arg(where);
}

// Takes both cases and gives -1 for anything else. Comparing code units with ASCII ranges keeps
// out digits of other scripts, which QChar's own digit test would accept.
int HexDigit(QChar c) {
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

Block BlockOf(const QJsonValue& v, const QString& key) {
    const QString hex = Text(v, key);
    // The length is settled first, so the loop below can index the text without a check of its
    // own.
    if (hex.size() != kBlockHexDigits)
        Refuse(key, QStringLiteral("expected %1 hex digits (%2 bytes), got %3 characters")
                        .arg(kBlockHexDigits)
                        .arg(kBlockSize)
                        .arg(hex.size()));
    Block block{};
    for (int i = 0; i < kBlockHexDigits; ++i) {
        const int digit = HexDigit(hex[i]);
        if (digit < 0)
            Refuse(key, QStringLiteral("character %1 ('%2') is no hex digit")
                            .arg(i + 1)
                            .arg(KeyText(QString(hex[i]))));
        // Even positions hold the high half of a byte and odd ones the low half: "3A" gives 0x30,
        // then 0x3A, in byte 0. The block must start zeroed because the halves are joined by OR.
        block[static_cast<size_t>(i / 2)] |= static_cast<uint8_t>(i % 2 ? digit : digit << 4);
    }
    return block;
}

// The names are for people; the block is what gets written, so the two must say the same.
void AgreesWithBlock(const QJsonValue& v, const Block& block, const QString& key) {
    if (!v.isObject())
        Refuse(key, "expected an object of settings by name");
    const QJsonObject parameters = v.toObject();
    // Names are checked in both directions: here for settings that do not exist, and below for
    // ones left out. A file must therefore name each setting in kParamSpecs and no other.
    for (auto it = parameters.begin(); it != parameters.end(); ++it)
        if (!FindParam(it.key().toStdString()))
            Refuse(key + "." + KeyText(it.key()), "unknown setting");
    for (const ParamSpec& p : kParamSpecs) {
        const QString name = key + "." + p.name;
        const QJsonValue value = parameters.value(QLatin1String(p.name));
        if (value.isUndefined())
            Refuse(name, "missing");
        const int have = WholeNumber(value, name, 0, 0xFFFF);
        // A value edited by hand without changing the block is refused here, and the message gives
        // both numbers.
        if (have != SettingValue(block, p))
            Refuse(name, QStringLiteral("%1 disagrees with the block (%2)")
                             .arg(have)
                             .arg(SettingValue(block, p)));
    }
}

BackupReader ReaderOf(const QJsonValue& v, const QString& key, const QStringList& buses) {
    if (!v.isObject())
        Refuse(key, "expected an object");
    const QJsonObject o = v.toObject();
    CheckKeys(o, kReaderKeys, kReaderKeys, key + ".");
    BackupReader r;
    r.bus = Text(o.value("bus"), key + ".bus");
    if (!buses.contains(r.bus))
        Refuse(key + ".bus", "'" + KeyText(r.bus) + "' is none of the buses");
    r.reader = WholeNumber(o.value("reader"), key + ".reader", 1, kLastReader);
    r.model = ModelFromName(Text(o.value("model"), key + ".model"));
    if (!r.model)
        Refuse(key + ".model",
               QStringLiteral("expected %1 or %2").arg(ModelName(Model::T), ModelName(Model::Std)));
    // Read before the layout type and the parameters, as both are compared with it.
    r.block = BlockOf(o.value("block"), key + ".block");
    const int layout = WholeNumber(o.value("layoutType"), key + ".layoutType", 0, 0xFFFF);
    if (layout != LayoutType(r.block))
        Refuse(key + ".layoutType", QStringLiteral("%1 disagrees with the block (%2)")
                                        .arg(layout)
                                        .arg(LayoutType(r.block)));
    AgreesWithBlock(o.value("parameters"), r.block, key + ".parameters");
    return r;
}

QStringList BusesOf(const QJsonValue& v) {
    // An empty array passes, but then a reader's bus can never be found in it, so such a backup
    // can hold no readers.
    if (!v.isArray())
        Refuse("buses", "expected an array of bus names");
    QStringList buses;
    const QJsonArray list = v.toArray();
    for (qsizetype i = 0; i < list.size(); ++i) {
        const QString key = QStringLiteral("buses[%1]").arg(i);
        const QString bus = Text(list[i], key);
        if (bus.isEmpty())
            Refuse(key, "empty");
        if (buses.contains(bus))
            Refuse(key, "'" + KeyText(bus) + "' given twice");
        buses << bus;
    }
    return buses;
}

std::vector<BackupReader> ReadersOf(const QJsonValue& v, const QStringList& buses) {
    if (!v.isArray())
        Refuse("readers", "expected an array of readers");
    std::vector<BackupReader> readers;
    std::map<std::pair<QString, int>, qsizetype> seen;
    const QJsonArray list = v.toArray();
    for (qsizetype i = 0; i < list.size(); ++i) {
        const QString key = QStringLiteral("readers[%1]").arg(i);
        BackupReader r = ReaderOf(list[i], key, buses);
        // The insertion fails when the bus and number are already there, and then gives the
        // earlier entry. If readers[0] and readers[3] both name reader 5 of one bus, the error is
        // put on readers[3] and points to readers[0]. The same number on two buses is fine.
        const auto [at, added] = seen.insert({{r.bus, r.reader}, i});
        if (!added)
            Refuse(key + ".reader", QStringLiteral("reader %1 of %2 is named twice (readers[%3])")
                                        .arg(r.reader)
                                        .arg(KeyText(r.bus))
                                        .arg(at->second));
        readers.push_back(std::move(r));
    }
    return readers;
}

Backup BackupOf(const QJsonObject& root) {
    // The format and version are checked before the keys, so that a newer file with keys unknown
    // here is refused for its version and not for the first strange key.
    if (root.value("format").toString() != QLatin1String(kBackupFormat))
        Refuse("format", QStringLiteral("expected \"%1\"").arg(kBackupFormat));
    const QJsonValue version = root.value("schemaVersion");
    if (!IsWholeNumber(version) || version.toInteger() < 1)
        Refuse("schemaVersion", "expected a whole number from 1");
    if (version.toInteger() > kBackupSchemaVersion)
        Refuse("schemaVersion", QStringLiteral("%1 is newer than this zelctl reads (%2)")
                                    .arg(version.toInteger())
                                    .arg(kBackupSchemaVersion));
    CheckKeys(root, kTopKeys, kTopRequired, {});
    Backup b;
    b.createdAt = Text(root.value("createdAt"), "createdAt");
    // The time is parsed only to check it; the backup keeps the text as it was given.
    if (!QDateTime::fromString(b.createdAt, Qt::ISODate).isValid())
        Refuse("createdAt", "expected a time such as 2026-01-31T12:00:00Z");
    const QJsonValue tool = root.value("tool");
    if (!tool.isUndefined() && !tool.isObject())
        Refuse("tool", "expected an object");
    // A missing tool, or a version that is not a string, gives an empty version and no error. The
    // keys inside tool are not checked.
    b.toolVersion = tool.toObject().value("version").toString();
    if (root.contains("operator"))
        b.operatorName = Text(root.value("operator"), "operator");
    if (root.contains("site"))
        b.site = Text(root.value("site"), "site");
    b.buses = BusesOf(root.value("buses"));
    b.readers = ReadersOf(root.value("readers"), b.buses);
    return b;
}

} // namespace

// The layout type and parameters are worked out from the block here, which is what ReaderOf
// compares them with on loading. Operator and site are written even when empty, and an empty
// string is accepted when read back.
QByteArray BackupJson(const Backup& backup) {
    QJsonArray readers;
    for (const BackupReader& r : backup.readers)
        readers.append(QJsonObject{{"bus", r.bus},
                                   {"reader", r.reader},
                                   {"model", ModelText(r.model)},
                                   {"layoutType", LayoutType(r.block)},
                                   {"block", BlockHex(r.block)},
                                   {"parameters", SettingsJson(r.block)}});
    const QJsonObject root{
        {"format", kBackupFormat},
        {"schemaVersion", kBackupSchemaVersion},
        {"createdAt", backup.createdAt},
        {"tool", QJsonObject{{"name", "zelctl"}, {"version", backup.toolVersion}}},
        {"operator", backup.operatorName},
        {"site", backup.site},
        {"buses", QJsonArray::fromStringList(backup.buses)},
        {"readers", readers}};
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

std::optional<Backup> ParseBackup(const QByteArray& bytes, QString& error) {
    QJsonParseError parse;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &parse);
    if (parse.error != QJsonParseError::NoError) {
        error = NotJson(bytes, parse);
        return std::nullopt;
    }
    // QJsonDocument keeps a single value for a repeated key, so the repeat can be seen only in the
    // bytes. Without this check one of two conflicting values would be dropped silently.
    if (const QString twice = DuplicateKey(bytes); !twice.isEmpty()) {
        error = twice + ": given twice";
        return std::nullopt;
    }
    if (!doc.isObject()) {
        error = "not a backup: expected a JSON object";
        return std::nullopt;
    }
    try {
        return BackupOf(doc.object());
    } catch (const Refusal& r) {
        error = r.text;
        return std::nullopt;
    }
}

std::optional<Backup> ReadBackupFile(const QString& path, QString& why) {
    QByteArray bytes;
    // The text doubles as the result: empty means the file was loaded, and ParseBackup may then
    // fill it with its own error.
    why = LoadRegularFile(path, kMaxBackupBytes, bytes);
    return why.isEmpty() ? ParseBackup(bytes, why) : std::nullopt;
}

std::optional<Backup> LoadBackup(const QString& path, QString& error) {
    QString why;
    auto backup = ReadBackupFile(path, why);
    // Only here is the path put before the reason; ReadBackupFile gives the bare reason. On
    // success the caller's error text is left as it was.
    if (!backup)
        error = path + ": " + why;
    return backup;
}

QString WriteBackup(const QString& path, const Backup& backup) {
    return SaveFile(path, BackupJson(backup));
}

} // namespace zel::commission

/*
 * Turns profile JSON into a Profile and settings back into profile JSON. LoadProfile reads the
 * file and hands its bytes to ParseProfile, which checks them from the outside in (syntax,
 * repeated keys, format, version, top-level keys, then each setting) and stops at the first fault
 * with its text in `error`. In the other direction ProfileSettings picks the values of a block
 * worth keeping and ProfileJson writes them. Both directions go by kParamSpecs and CheckValue, so
 * what ProfileSettings keeps passes the range check on loading.
 */
#include "files/ProfileFile.h"

#include "files/JsonKeys.h"
#include "files/LoadFile.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace zel::commission {

namespace {

// ParseProfile rejects a file with any other top-level key, so a key newly written by ProfileJson
// has to be listed here too or the saved file will not load.
const QStringList kTopKeys = {"format", "schemaVersion", "createdAt",
                              "source", "parameters",    "description"};

// toInteger gives 0 for a number with a fraction: 2.5 is compared with 0 and fails, while 2.0 is
// compared with 2 and passes. Strings, booleans and missing values fail at isDouble.
bool IsWholeNumber(const QJsonValue& v) {
    return v.isDouble() && v.toDouble() == static_cast<double>(v.toInteger());
}

QString Fail(QString& error, const QString& text) {
    error = text;
    return text;
}

// Empty when the "parameters" object holds only known settings with accepted values.
bool ReadSettings(const QJsonObject& parameters, Profile& out, QString& error) {
    // Unknown names need a pass of their own, because the loop over kParamSpecs below looks up
    // known names only and would drop a misspelt setting silently.
    for (auto it = parameters.begin(); it != parameters.end(); ++it)
        if (!FindParam(it.key().toStdString())) {
            Fail(error, "parameters." + KeyText(it.key()) + ": unknown setting");
            return false;
        }
    // Walking the table rather than the object gives out.settings the order of kParamSpecs,
    // whatever the order in the file. A setting the file lacks is skipped, not filled with a
    // default.
    for (const ParamSpec& param : kParamSpecs) {
        const QJsonValue v = parameters.value(QLatin1String(param.name));
        if (v.isUndefined())
            continue;
        const QString key = QStringLiteral("parameters.") + QLatin1String(param.name);
        if (!IsWholeNumber(v)) {
            Fail(error, key + ": expected a whole number");
            return false;
        }
        // The range check must come before the narrowing to uint16_t below, which would turn 65537
        // into 1.
        if (const QString why = CheckValue(param, v.toInteger()); !why.isEmpty()) {
            Fail(error, "parameters." + why);
            return false;
        }
        out.settings.push_back({&param, static_cast<uint16_t>(v.toInteger())});
    }
    return true;
}

} // namespace

QString UtcNow() {
    return QDateTime::currentDateTimeUtc().toString(Qt::ISODate);
}

std::optional<Profile> ParseProfile(const QByteArray& bytes, QString& error) {
    QJsonParseError parse;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &parse);
    if (parse.error != QJsonParseError::NoError) {
        Fail(error,
             "not JSON: " + parse.errorString() + " at byte " + QString::number(parse.offset));
        return std::nullopt;
    }
    // QJsonObject holds one value per key, so a repeated key can no longer be seen in `doc` and is
    // looked for in the raw bytes.
    if (const QString twice = DuplicateKey(bytes); !twice.isEmpty()) {
        Fail(error, twice + ": given twice");
        return std::nullopt;
    }
    if (!doc.isObject()) {
        Fail(error, "not a profile: expected a JSON object");
        return std::nullopt;
    }
    const QJsonObject root = doc.object();
    // A missing or non-string format reads as an empty string and fails here as well.
    if (root.value("format").toString() != QLatin1String(kProfileFormat)) {
        Fail(error, QStringLiteral("format: expected \"%1\"").arg(kProfileFormat));
        return std::nullopt;
    }
    const QJsonValue version = root.value("schemaVersion");
    if (!IsWholeNumber(version) || version.toInteger() < 1) {
        Fail(error, "schemaVersion: expected a whole number from 1");
        return std::nullopt;
    }
    // Tested before the unknown keys, so a file of a newer schema is reported as newer and not for
    // a key that schema may have added.
    if (version.toInteger() > kProfileSchemaVersion) {
        Fail(error, QStringLiteral("schemaVersion: %1 is newer than this zelctl reads (%2)")
                        .arg(version.toInteger())
                        .arg(kProfileSchemaVersion));
        return std::nullopt;
    }
    for (auto it = root.begin(); it != root.end(); ++it)
        if (!kTopKeys.contains(it.key())) {
            Fail(error, KeyText(it.key()) + ": unknown key");
            return std::nullopt;
        }
    if (!root.value("parameters").isObject()) {
        Fail(error, "parameters: expected an object of settings by name");
        return std::nullopt;
    }
    // The source is optional: without it the reader number below becomes 0 and the model empty,
    // matching ProfileJson, which omits the source for reader 0.
    const QJsonValue source = root.value("source");
    if (!source.isUndefined() && !source.isObject()) {
        Fail(error, "source: expected an object");
        return std::nullopt;
    }
    Profile out;
    if (!ReadSettings(root.value("parameters").toObject(), out, error))
        return std::nullopt;
    out.createdAt = root.value("createdAt").toString();
    out.sourceReader = source.toObject().value("reader").toInt();
    out.sourceModel = source.toObject().value("model").toString();
    // The hash covers the bytes as given, so a change of spacing alone gives another value.
    out.sha256 = QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
    return out;
}

std::optional<Profile> LoadProfile(const QString& path, QString& error) {
    QByteArray bytes;
    if (const QString why = LoadRegularFile(path, kMaxProfileBytes, bytes); !why.isEmpty()) {
        error = path + ": " + why;
        return std::nullopt;
    }
    auto profile = ParseProfile(bytes, error);
    if (!profile)
        error = path + ": " + error;
    return profile;
}

std::vector<SettingChange> ProfileSettings(const Block& block, bool includeExposure,
                                           QStringList& outOfRange) {
    std::vector<SettingChange> settings;
    for (const ParamSpec& param : kParamSpecs) {
        const uint16_t value = SettingValue(block, param);
        // The range is checked before the exposure filter, so an exposure result out of range is
        // named in outOfRange even when includeExposure is false.
        if (const QString why = CheckValue(param, value); !why.isEmpty())
            outOfRange << why;
        else if (includeExposure || !IsExposureResult(param))
            settings.push_back({&param, value});
    }
    return settings;
}

QByteArray ProfileJson(const std::vector<SettingChange>& settings, int reader, const QString& model,
                       const QString& createdAt) {
    QJsonObject root;
    root.insert("format", QLatin1String(kProfileFormat));
    root.insert("schemaVersion", kProfileSchemaVersion);
    root.insert("createdAt", createdAt);
    if (reader > 0) {
        QJsonObject source{{"reader", reader}};
        if (!model.isEmpty())
            source.insert("model", model);
        root.insert("source", source);
    }
    QJsonObject parameters;
    for (const SettingChange& c : settings)
        parameters.insert(QLatin1String(c.param->name), c.value);
    root.insert("parameters", parameters);
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

} // namespace zel::commission

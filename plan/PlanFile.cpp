/*
 * Turns plan files into DoorPlan values and back. ParsePlan checks the JSON as a whole, lets
 * ReadPlan walk it through the Read functions, and passes the result to CheckPlan for the rules
 * between parts. The small accessors carry the JSON path along and throw Bad at the first fault,
 * which ParsePlan turns into its error text, so no exception of that type leaves it. PlanJson
 * writes the same keys that the Read functions accept; a key added on one side must be added on
 * the other, because unknown keys are refused.
 */
#include "plan/PlanFile.h"

#include "files/JsonKeys.h"
#include "files/LoadFile.h"
#include "files/SaveFile.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

namespace zel::commission {

namespace {

// A fault at a JSON path, thrown only inside this file and caught by ParsePlan.
struct Bad {
    QString path, text;
};

// At the top level the path is empty and the key stands alone: "format", but "doors[3].number"
// further down.
QString Join(const QString& path, const QString& key) {
    return path.isEmpty() ? key : path + '.' + key;
}

// Reports only the first stray key. A misspelt optional key would otherwise be dropped without a
// word.
void OnlyKeys(const QJsonObject& o, const QString& path, const QStringList& keys) {
    for (auto it = o.begin(); it != o.end(); ++it)
        if (!keys.contains(it.key()))
            throw Bad{Join(path, KeyText(it.key())), "unknown key"};
}

// A missing optional object comes back empty, so callers can read its fields as if it were there.
// An explicit null is not missing and is refused.
QJsonObject ObjectAt(const QJsonObject& o, const QString& path, const QString& key, bool required) {
    const QJsonValue v = o.value(key);
    if (v.isUndefined() && !required)
        return {};
    if (!v.isObject())
        throw Bad{Join(path, key), "expected an object"};
    return v.toObject();
}

// The array must be present, though it may be empty.
QJsonArray ArrayAt(const QJsonObject& o, const QString& path, const QString& key) {
    const QJsonValue v = o.value(key);
    if (!v.isArray())
        throw Bad{Join(path, key), "expected an array"};
    return v.toArray();
}

// Required means only that the key is there; an empty string passes at this point. A missing
// optional text reads as empty, while null is refused.
QString TextAt(const QJsonObject& o, const QString& path, const QString& key, bool required) {
    const QJsonValue v = o.value(key);
    if (v.isUndefined() && !required)
        return {};
    if (!v.isString())
        throw Bad{Join(path, key), "expected a string"};
    // The flag is set for the notes of the site and of doors, the only texts checked under that
    // setting.
    if (const QString why = HostileText(v.toString(), key == "notes"); !why.isEmpty())
        throw Bad{Join(path, key), why + " is not taken"};
    return v.toString();
}

// toInteger gives 0 for a number that is not a whole 64-bit value, so comparing back exposes it:
// 2.5 becomes 0 and is refused, while 3.0 becomes 3 and passes.
int64_t WholeAt(const QJsonObject& o, const QString& path, const QString& key) {
    const QJsonValue v = o.value(key);
    if (!v.isDouble() || v.toDouble() != static_cast<double>(v.toInteger()))
        throw Bad{Join(path, key), "expected a whole number"};
    return v.toInteger();
}

PlanSite ReadSite(const QJsonObject& o) {
    OnlyKeys(o, "site", {"name", "customer", "address", "notes", "operator"});
    // Filled by position, and all five are strings: a swapped pair would still compile and put
    // texts in the wrong fields. The order must stay that of PlanSite.
    return {TextAt(o, "site", "name", false), TextAt(o, "site", "customer", false),
            TextAt(o, "site", "address", false), TextAt(o, "site", "notes", false),
            TextAt(o, "site", "operator", false)};
}

PlanBus ReadBus(const QJsonObject& o, const QString& path) {
    OnlyKeys(o, path, {"name", "address"});
    return {TextAt(o, path, "name", true), TextAt(o, path, "address", true)};
}

DoorGroup ReadGroup(const QJsonObject& o, const QString& path) {
    OnlyKeys(o, path, {"name", "advanced", "parameters"});
    DoorGroup g;
    g.name = TextAt(o, path, "name", true);
    if (const QJsonValue a = o.value("advanced"); !a.isUndefined()) {
        if (!a.isBool())
            throw Bad{Join(path, "advanced"), "expected true or false"};
        g.advanced = a.toBool();
    }
    const QString at = Join(path, "parameters");
    const QJsonObject p = ObjectAt(o, path, "parameters", true);
    // Unknown names need a pass of their own, since the loop below looks only for settings it
    // knows and would skip them silently.
    for (auto it = p.begin(); it != p.end(); ++it)
        if (!FindParam(it.key().toStdString()))
            throw Bad{Join(at, KeyText(it.key())), "unknown setting"};
    // Walking the table puts the settings in its order, whatever the order in the file. The loop
    // variable must stay a reference: the profile keeps its address, and a copy would leave a
    // dangling pointer.
    for (const ParamSpec& param : kParamSpecs) {
        const QString name = QLatin1String(param.name);
        if (!p.contains(name))
            continue;
        const int64_t value = WholeAt(p, at, name);
        // Checked at full width before the cast to 16 bits, where 65537 would turn into 1. Only
        // the text after the first ": " is kept, as the path already names the setting.
        if (const QString why = CheckValue(param, value); !why.isEmpty())
            throw Bad{Join(at, name), why.section(": ", 1)};
        g.profile.settings.push_back({&param, static_cast<uint16_t>(value)});
    }
    return g;
}

// Checks the door by itself; whether its bus and group exist is not looked at here.
Door ReadDoor(const QJsonObject& o, const QString& path) {
    OnlyKeys(o, path, {"name", "location", "bus", "number", "group", "model", "notes"});
    Door d;
    d.name = TextAt(o, path, "name", true);
    // Without a location this is an empty object, which passes the key check and leaves all three
    // parts empty.
    const QJsonObject loc = ObjectAt(o, path, "location", false);
    const QString at = Join(path, "location");
    OnlyKeys(loc, at, {"building", "floor", "area"});
    d.location = {TextAt(loc, at, "building", false), TextAt(loc, at, "floor", false),
                  TextAt(loc, at, "area", false)};
    d.bus = TextAt(o, path, "bus", true);
    const int64_t number = WholeAt(o, path, "number");
    // The range is tested before narrowing to int, where 4294967297 could pass for 1. The message
    // prints the number as it was read: 300 gives "number 300 is outside 1-255".
    d.number = number < kFirstDoorNumber || number > kLastDoorNumber ? -1 : int(number);
    if (d.number < 0)
        throw Bad{Join(path, "number"), QStringLiteral("number %1 is outside %2-%3")
                                            .arg(number)
                                            .arg(kFirstDoorNumber)
                                            .arg(kLastDoorNumber)};
    d.group = TextAt(o, path, "group", true);
    // An empty model counts as none planned; any other text must be one PlannedModel knows.
    if (const QString model = TextAt(o, path, "model", false); !model.isEmpty()) {
        d.model = PlannedModel(model);
        if (!d.model)
            throw Bad{Join(path, "model"), "expected KR300T or KR300/KR500"};
    }
    d.notes = TextAt(o, path, "notes", false);
    return d;
}

DoorPlan ReadPlan(const QJsonObject& top) {
    OnlyKeys(top, {}, {"format", "schemaVersion", "site", "buses", "groups", "doors"});
    // A format that is missing or not a string reads as empty here and fails with the same
    // message.
    if (top.value("format").toString() != QLatin1String(kPlanFormat))
        throw Bad{"format", QStringLiteral("expected \"%1\"").arg(kPlanFormat)};
    const int64_t version = WholeAt(top, {}, "schemaVersion");
    if (version < 1 || version > kPlanSchemaVersion)
        throw Bad{"schemaVersion", QStringLiteral("version %1 is not one this version reads (1-%2)")
                                       .arg(version)
                                       .arg(kPlanSchemaVersion)};
    DoorPlan plan;
    plan.site = ReadSite(ObjectAt(top, {}, "site", false));
    // Gives each element its indexed path, such as "groups[1]", before handing it to the reader,
    // so faults deeper down can name the element. Indexes count from 0.
    const auto each = [&](const QString& key, auto read) {
        const QJsonArray a = ArrayAt(top, {}, key);
        for (qsizetype i = 0; i < a.size(); ++i) {
            const QString path = QStringLiteral("%1[%2]").arg(key).arg(i);
            if (!a[i].isObject())
                throw Bad{path, "expected an object"};
            read(a[i].toObject(), path);
        }
    };
    each("buses",
         [&](const QJsonObject& o, const QString& p) { plan.buses.push_back(ReadBus(o, p)); });
    each("groups",
         [&](const QJsonObject& o, const QString& p) { plan.groups.push_back(ReadGroup(o, p)); });
    each("doors",
         [&](const QJsonObject& o, const QString& p) { plan.doors.push_back(ReadDoor(o, p)); });
    return plan;
}

// The names must match the keys the Read functions use, or a fault would point to a place the file
// does not have. There is no default case, so a compiler that warns about unhandled enumerators
// can point out a new field.
const char* FieldKey(PlanFault::Field field) {
    using Field = PlanFault::Field;
    switch (field) {
    case Field::None:
        return "";
    case Field::Name:
        return "name";
    case Field::Bus:
        return "bus";
    case Field::Number:
        return "number";
    case Field::Group:
        return "group";
    case Field::Model:
        return "model";
    case Field::Address:
        return "address";
    // The path ends at the settings object; which setting is at fault is left to the fault's text.
    case Field::Setting:
        return "parameters";
    }
    return "";
}

// The parameters are written even when empty, because ReadGroup requires them.
QJsonObject GroupJson(const DoorGroup& g) {
    QJsonObject parameters;
    for (const SettingChange& s : g.profile.settings)
        parameters.insert(QLatin1String(s.param->name), s.value);
    QJsonObject o{{"name", g.name}, {"parameters", parameters}};
    if (g.advanced)
        o.insert("advanced", true);
    return o;
}

// Empty optional texts are left out, and the location too when none of its parts is set; ReadDoor
// reads their absence as empty. The model's name must be one PlannedModel takes back.
QJsonObject DoorJson(const Door& d) {
    QJsonObject o{{"name", d.name}, {"bus", d.bus}, {"number", d.number}, {"group", d.group}};
    QJsonObject loc;
    if (!d.location.building.isEmpty())
        loc.insert("building", d.location.building);
    if (!d.location.floor.isEmpty())
        loc.insert("floor", d.location.floor);
    if (!d.location.area.isEmpty())
        loc.insert("area", d.location.area);
    if (!loc.isEmpty())
        o.insert("location", loc);
    if (d.model)
        o.insert("model", QLatin1String(ModelName(*d.model)));
    if (!d.notes.isEmpty())
        o.insert("notes", d.notes);
    return o;
}

} // namespace

// An index below zero means the fault is not about that kind of element. The door is tested first,
// so a fault that carries several indexes is placed at the door.
QString FaultPath(const PlanFault& fault) {
    QString path;
    if (fault.door >= 0)
        path = QStringLiteral("doors[%1]").arg(fault.door);
    else if (fault.bus >= 0)
        path = QStringLiteral("buses[%1]").arg(fault.bus);
    else if (fault.group >= 0)
        path = QStringLiteral("groups[%1]").arg(fault.group);
    if (fault.field != PlanFault::Field::None)
        path = Join(path, FieldKey(fault.field));
    return path;
}

std::optional<DoorPlan> ParsePlan(const QByteArray& bytes, QString& error) {
    QJsonParseError parse;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &parse);
    if (parse.error != QJsonParseError::NoError) {
        // Names the key near which parsing stopped, if one can be found; otherwise the message
        // starts with "not JSON".
        const QString at = KeyAt(bytes, parse.offset);
        error = (at.isEmpty() ? QString() : at + ": ") + "not JSON: " + parse.errorString();
        return std::nullopt;
    }
    if (!doc.isObject()) {
        error = "expected a JSON object";
        return std::nullopt;
    }
    // Searched in the raw bytes, because a QJsonObject holds one value per key and a repeated one
    // can no longer be seen there.
    if (const QString twice = DuplicateKey(bytes); !twice.isEmpty()) {
        error = twice + ": given twice";
        return std::nullopt;
    }
    try {
        DoorPlan plan = ReadPlan(doc.object());
        // Runs on the finished plan, as its faults are given by element index, which FaultPath
        // turns into the same form of path the accessors use.
        if (auto fault = CheckPlan(plan)) {
            error = FaultPath(*fault) + ": " + fault->text;
            return std::nullopt;
        }
        return plan;
    } catch (const Bad& bad) {
        error = bad.path + ": " + bad.text;
        return std::nullopt;
    }
}

// The digest is taken from the bytes already in memory, not from a second read, so it fits the
// parsed plan even if the file changes meanwhile. On failure sha256 is left untouched.
std::optional<DoorPlan> LoadPlan(const QString& path, QString& error, QString* sha256) {
    QByteArray bytes;
    if (const QString why = LoadRegularFile(path, kMaxPlanBytes, bytes); !why.isEmpty()) {
        error = path + ": " + why;
        return std::nullopt;
    }
    auto plan = ParsePlan(bytes, error);
    if (!plan)
        error = path + ": " + error;
    else if (sha256)
        *sha256 = QString::fromLatin1(
            QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
    return plan;
}

// The site object is written even when all its texts are empty.
QByteArray PlanJson(const DoorPlan& plan) {
    QJsonObject site;
    if (!plan.site.name.isEmpty())
        site.insert("name", plan.site.name);
    if (!plan.site.customer.isEmpty())
        site.insert("customer", plan.site.customer);
    if (!plan.site.address.isEmpty())
        site.insert("address", plan.site.address);
    if (!plan.site.notes.isEmpty())
        site.insert("notes", plan.site.notes);
    if (!plan.site.operatorName.isEmpty())
        site.insert("operator", plan.site.operatorName);
    QJsonArray buses, groups, doors;
    for (const PlanBus& b : plan.buses)
        buses.append(QJsonObject{{"name", b.name}, {"address", b.address}});
    for (const DoorGroup& g : plan.groups)
        groups.append(GroupJson(g));
    for (const Door& d : plan.doors)
        doors.append(DoorJson(d));
    // QJsonObject keeps its keys sorted, so the file's order is alphabetical and not the one
    // written here.
    const QJsonObject top{{"format", kPlanFormat}, {"schemaVersion", kPlanSchemaVersion},
                          {"site", site},          {"buses", buses},
                          {"groups", groups},      {"doors", doors}};
    return QJsonDocument(top).toJson(QJsonDocument::Indented);
}

QString SavePlan(const QString& path, const DoorPlan& plan) {
    return SaveFile(path, PlanJson(plan));
}

} // namespace zel::commission

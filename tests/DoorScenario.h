#pragma once
// The 40-door site both faces commission: two buses of 20 doors (Riser A, Riser B), two groups
// (Entrance: doors 1-5 of each bus; Office: 6-20). On the simulated buses two doors have no
// reader (A 7, B 9), one door's reader sits at a wrong number (B 12 answers at 32), one reader
// answers where no door is planned (A 30), and one stores something else than it is sent (A 15).
// Commissioned with each group's profile, the site ends with 36 doors done, 3 missing, 1
// differing and 2 unplanned readers.

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <QStringList>

namespace door_scenario {

inline constexpr int kDoorsPerBus = 20;
inline constexpr int kLastEntrance = 5;
inline constexpr int kMissingA = 7, kMissingB = 9;
inline constexpr int kMovedDoor = 12, kMovedTo = 32; // on Riser B
inline constexpr int kUnplannedA = 30;
inline constexpr int kStoresElse = 15; // on Riser A, Office
// Byte 6 is SECURITY_LEVEL's low byte, which both groups set.
inline constexpr int kStoresElseByte = 6;

inline constexpr int kDone = 36, kMissing = 3, kDiffers = 1, kUnplanned = 2;
inline const char* const kSummary = "36 of 40 doors done; 3 missing; 1 differs; 2 unplanned "
                                    "readers at 30 on Riser A and 32 on Riser B";

// The simulator's readers of each bus (zel-sim --reader/--fault arguments).
inline QStringList SimReadersA() {
    QStringList args;
    for (int n = 1; n <= kDoorsPerBus; ++n)
        if (n != kMissingA)
            args << "--reader" << QString::number(n);
    args << "--reader" << QString::number(kUnplannedA);
    args << "--fault" << QStringLiteral("%1:wrongstore=%2").arg(kStoresElse).arg(kStoresElseByte);
    return args;
}

inline QStringList SimReadersB() {
    QStringList args;
    for (int n = 1; n <= kDoorsPerBus; ++n)
        if (n != kMissingB && n != kMovedDoor)
            args << "--reader" << QString::number(n);
    args << "--reader" << QString::number(kMovedTo);
    return args;
}

inline QJsonObject EntranceSettings() {
    return {{"SECURITY_LEVEL", 7}, {"VERIFY_QUALITY", 45}};
}
inline QJsonObject OfficeSettings() {
    return {{"SECURITY_LEVEL", 4}, {"REGISTER_QUALITY", 50}};
}

// A group's settings as a profile file, for zelctl apply.
inline QByteArray ProfileJson(const QJsonObject& settings) {
    return QJsonDocument(QJsonObject{{"format", "zel-profile"},
                                     {"schemaVersion", 1},
                                     {"parameters", settings}})
        .toJson();
}

// The plan, its buses at the given addresses.
inline QByteArray PlanJson(const QString& busA, const QString& busB) {
    QJsonArray doors;
    for (const char* bus : {"Riser A", "Riser B"})
        for (int n = 1; n <= kDoorsPerBus; ++n)
            doors.append(
                QJsonObject{{"name", QStringLiteral("%1 door %2").arg(bus).arg(n)},
                            {"location", QJsonObject{{"building", "Main"},
                                                     {"floor", QString::number(n / 10)},
                                                     {"area", bus[6] == 'A' ? "West" : "East"}}},
                            {"bus", bus},
                            {"number", n},
                            {"group", n <= kLastEntrance ? "Entrance" : "Office"},
                            {"model", "KR300T"}});
    const QJsonObject plan{
        {"format", "zel-site"},
        {"schemaVersion", 1},
        {"site", QJsonObject{{"name", "Harbour House"}, {"customer", "Port Authority"}}},
        {"buses", QJsonArray{QJsonObject{{"name", "Riser A"}, {"address", busA}},
                             QJsonObject{{"name", "Riser B"}, {"address", busB}}}},
        {"groups", QJsonArray{QJsonObject{{"name", "Entrance"}, {"parameters", EntranceSettings()}},
                              QJsonObject{{"name", "Office"}, {"parameters", OfficeSettings()}}}},
        {"doors", doors}};
    return QJsonDocument(plan).toJson();
}

} // namespace door_scenario

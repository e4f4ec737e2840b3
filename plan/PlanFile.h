#pragma once
// The plan's file (.zelsite): JSON {"format": "zel-site", "schemaVersion", "site", "buses",
// "groups", "doors"}. Read with every fault named by its JSON path; written whole through the one
// writer, and only when the user saves.

#include "plan/DoorPlan.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace zel::commission {

inline constexpr const char* kPlanFormat = "zel-site";
inline constexpr int kPlanSchemaVersion = 1;
// A plan of 255 doors on a few buses is well under a megabyte.
inline constexpr qint64 kMaxPlanBytes = 16 * 1024 * 1024;

// Nothing, with `error` naming the JSON path ("doors[3].number: number 300 is outside 1-255"),
// when the bytes are no plan this version reads: unknown keys, a key given twice, a wrong type,
// a newer schema version, or any fault CheckPlan finds.
std::optional<DoorPlan> ParsePlan(const QByteArray& bytes, QString& error);
// The same for a regular file of at most kMaxPlanBytes; the error names the file. `sha256`, when
// given, takes the digest of the very bytes read (hex), for the journal and the report.
std::optional<DoorPlan> LoadPlan(const QString& path, QString& error, QString* sha256 = nullptr);

QByteArray PlanJson(const DoorPlan& plan);
// Empty on success, else why; the file is replaced whole or left as it was.
QString SavePlan(const QString& path, const DoorPlan& plan);

// The JSON path of a fault CheckPlan found: "doors[3].number", "groups[1].parameters".
QString FaultPath(const PlanFault& fault);

} // namespace zel::commission

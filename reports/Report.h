#pragma once
// The commissioning report: where, who, when, over which buses (reached or not, and why), the
// profile applied, and per reader its number, model and every setting (before and after when a
// profile was applied). JSON is the canonical record; CSV, HTML and PDF are views of it. The
// file's extension picks the format.

#include "journal/Journal.h"
#include "reader/ParamBlock.h"
#include "reader/ReaderSession.h"
#include "reader/ReaderStatus.h"
#include "reader/health/BusHealth.h"
#include "reports/ReportDoors.h"
#include "reports/ReportWords.h"

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>
#include <string>
#include <vector>

namespace zel::commission {

inline constexpr const char* kReportFormat = "zel-report";
// 2 added the site, the buses' states, the local time, the counts and each reader's changes;
// 3 the operations of the run, each with its own heading and rows, from the site journal.
inline constexpr int kReportSchemaVersion = 3;

struct ReaderRecord {
    QString bus;
    int reader = 0;
    std::optional<Model> model; // nothing when absent
    double rttMs = 0;
    ReaderStatus status = ReaderStatus::Absent;
    std::optional<Block> before;     // apply: as read before any write
    std::optional<Block> after;      // as the reader holds it now (read, or read back)
    std::vector<Difference> changes; // apply: what the profile changes (have → want)
    Verification verification = Verification::None; // apply: whether it was read back
    QString error;
};

enum class BusReach { Reached, Unreachable };
const char* BusReachName(BusReach reach); // "reached", "unreachable"

// Bytes that arrived on a bus and became no reply, in the turns of numbers nobody answered at:
// the sign of a line at another speed or format.
struct NoReply {
    uint32_t bytes = 0;
    std::vector<int> turns{}; // the numbers in whose turn they came
    bool telnet = false;      // Telnet negotiation came: a converter's RFC 2217 port
    bool Seen() const { return bytes > 0 || telnet; }
};

struct BusState {
    QString bus;
    BusReach reach = BusReach::Reached;
    QString cause{};   // unreachable: why (it would not open, or the connection was lost)
    NoReply noReply{}; // reached: what came that was no reply
};

// "bytes arrived that are no reply: the line's speed or format is probably not 9600 8N2;
// `zelctl doctor` (321 bytes in the turns of 1–255)"; `check` is how the face names its line
// check.
QString NoReplyText(const NoReply& noReply, const QString& check);
// "this port speaks RFC 2217: use `rfc2217://10.0.0.7:4001`"
QString TelnetText(const QString& bus);

// One operation of the run as the site journal recorded it, with its own heading and rows.
struct ReportOperation {
    int64_t entry = 0;
    JournalKind kind = JournalKind::Apply;
    QString startedAt, finishedAt; // UTC, ISO 8601
    QString face, operatorName;
    QStringList buses;
    QString profilePath, profileSha256;
    QString source; // restore: the backup file; undo: the entry it took back
    int64_t undoes = 0;
    JournalState state = JournalState::Recorded;
    struct Row {
        QString bus;
        int reader = 0;
        int renumberedTo = 0;
        ReaderStatus status = ReaderStatus::NotDone;
        std::vector<Difference> changes; // what the write changed (or was to change)
    };
    std::vector<Row> readers{};
};

struct ReportMeta {
    QString toolName = QStringLiteral("zelctl"); // the program that wrote the report
    QString toolVersion;
    QDateTime created; // with the local offset the report shows
    QString operatorName;
    QString site;
    QString command; // report or apply
    std::vector<BusState> buses;
    std::vector<int> addresses;         // the numbers asked for on every bus
    QString profilePath, profileSha256; // when a profile was applied
    QString backupPath;                 // the backup an apply kept before its first write
    bool dryRun = false;
    std::vector<ReportOperation> operations; // in the order they ran
    // A health check of the same run (or since the site view opened): the "Bus quality"
    // section of every format; none when empty.
    std::vector<BusHealth> health;
    // A run with a door plan: the door schedule, the punch list and the doors done, in every
    // format; without one the report is as it always was.
    std::optional<ReportPlan> plan;
    ReportWords words; // the language of its headings and labels
};

// Now, with this machine's offset from UTC.
QDateTime LocalNow();
// 2026-01-31T12:00:00Z
QString UtcText(const QDateTime& t);
// 2026-01-31T13:00:00+01:00
QString LocalText(const QDateTime& t);

enum class ReportFormat { Json, Csv, Html, Pdf };
// The format named by the path's extension (.json, .csv, .html or .htm, .pdf, in any case);
// nothing when none fits.
std::optional<ReportFormat> ReportFormatOf(const QString& path);

// Rows a report shows: every reader that answered.
std::vector<const ReaderRecord*> AnsweringReaders(const std::vector<ReaderRecord>& readers);

} // namespace zel::commission

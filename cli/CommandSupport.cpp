#include "cli/CommandSupport.h"

#include "reader/Apply.h"
#include "records/ProfileFile.h"
#include "records/ReportFile.h"

#include <QCoreApplication>

namespace zel::cli {

using namespace commission;

QString ReaderName(int reader) {
    return QStringLiteral("reader %1").arg(reader, 3, 10, QChar('0'));
}

void PrintRows(const CliOptions& o, Console& console, const std::vector<Column>& columns,
               const QJsonArray& rows, const QString& listKey, const QJsonObject& extra,
               bool streamed) {
    if (o.format == Format::Jsonl && !streamed) {
        for (const QJsonValue& r : rows)
            console.Out(JsonLine(r.toObject()));
        return;
    }
    console.Out(FormatRows(o.format, columns, rows, listKey, extra));
}

std::optional<ProbeHit> ProbeReader(ReaderBus& bus, BusContext& c, int reader) {
    const auto hit = bus.Probe(reader, c.Options().model);
    if (hit)
        ++c.Outcome().answered;
    else
        c.Out().Error(c.Bus() + ": " + ReaderName(reader) + " does not answer");
    return hit;
}

std::optional<Profile> LoadProfileOrSay(const QString& path, Console& console) {
    QString error;
    auto profile = LoadProfile(path, error);
    if (!profile)
        console.Error("invalid profile: " + error);
    return profile;
}

ReaderRecord NewRecord(BusContext& c, int reader, const QString& model, double rttMs,
                       ReaderStatus status) {
    ReaderRecord r;
    r.bus = c.Bus();
    r.reader = reader;
    r.model = model;
    r.rttMs = rttMs;
    r.status = status;
    return r;
}

void EmitRecord(BusContext& c, const ReaderRecord& r) {
    QJsonObject row{{"reader", r.reader}, {"status", ReaderStatusName(r.status)}};
    if (!r.model.isEmpty())
        row.insert("model", r.model);
    if (!r.changes.empty())
        row.insert("changes", ChangesText(r.changes));
    if (r.verification != Verification::None)
        row.insert("verification", VerificationName(r.verification));
    if (!r.error.isEmpty()) {
        row.insert("error", r.error);
        c.Out().Error(c.Bus() + ": " + ReaderName(r.reader) + ": " + ReaderStatusName(r.status) + ": " +
                      r.error);
    }
    c.Outcome().records.push_back(r);
    c.Row(row);
}

ReportMeta ReportMetaFor(const CliOptions& o, const BusRun& run, const QString& command) {
    ReportMeta meta;
    meta.toolVersion = QCoreApplication::applicationVersion();
    meta.created = LocalNow();
    meta.operatorName = o.operatorName;
    meta.site = o.site;
    meta.command = command;
    meta.addresses = o.addresses;
    for (const BusOutcome& b : run.Outcomes()) {
        BusState state{b.label, BusReach::Reached, {}};
        if (b.openFailure) {
            state.reach = BusReach::Unreachable;
            // The message names the bus first; the report says the cause beside the bus.
            state.cause = b.openFailure->message;
            if (state.cause.startsWith(b.label + ": "))
                state.cause.remove(0, b.label.size() + 2);
        } else if (!b.linkLost.isEmpty()) {
            state.reach = BusReach::Unreachable; // reached, then lost mid-run
            state.cause = b.linkLost;
        }
        meta.buses.push_back(state);
    }
    meta.dryRun = o.dryRun;
    return meta;
}

std::vector<ReaderRecord> RecordsOf(const BusRun& run) {
    std::vector<ReaderRecord> records;
    for (const BusOutcome& b : run.Outcomes())
        records.insert(records.end(), b.records.begin(), b.records.end());
    return records;
}

bool WriteReportOrSay(const QString& path, const ReportMeta& meta,
                      const std::vector<ReaderRecord>& records, Console& console) {
    const QString error = WriteReport(path, meta, records);
    if (!error.isEmpty()) {
        console.Error(error);
        return false;
    }
    console.Note("report written to " + path);
    return true;
}

const std::vector<Column>& ReadColumns() {
    static const std::vector<Column> columns{{"bus", "BUS"},
                                             {"reader", "READER"},
                                             {"model", "MODEL"},
                                             {"status", "STATUS"},
                                             {"error", "ERROR"}};
    return columns;
}

void EmitNotDone(BusContext& c, size_t from) {
    const std::vector<int>& list = c.Options().addresses;
    if (!c.LinkLost())
        return;
    for (size_t i = from; i < list.size(); ++i) {
        ReaderRecord r = NewRecord(c, list[i], {}, 0, ReaderStatus::NotDone);
        r.verification = Verification::NotDone;
        EmitRecord(c, r);
    }
}

} // namespace zel::cli

// report, and the report that other commands write with --report.
#include "cli/Commands.h"
#include "reader/Apply.h"
#include "records/ReportFile.h"

#include <QCoreApplication>

#include <algorithm>

namespace zel::cli {

using namespace commission;

namespace {} // namespace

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
        c.Out().Error(c.Bus() + ": " + ReaderName(r.reader) + ": " + ReaderStatusName(r.status) +
                      ": " + r.error);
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

int RunReport(const CliOptions& o, Console& console) {
    BusRun run(o, console);
    run.Run(
        [](ReaderBus& bus, BusContext& c) {
            const std::vector<int>& list = c.Options().addresses;
            std::vector<int> missed;
            const auto readOne = [&](int n, const ProbeHit& hit) {
                ++c.Outcome().answered;
                c.Control().Found();
                const ReadOutcome read = bus.Read(n);
                ReaderRecord r = NewRecord(c, n, ModelName(hit.model), hit.rttMs,
                                           read.ok ? ReaderStatus::Read : ReaderStatus::Failed);
                if (read.ok)
                    r.after = read.block;
                else
                    ++c.Outcome().failed;
                r.error = read.error;
                EmitRecord(c, r);
            };
            for (size_t i = 0; i < list.size(); ++i) {
                const int n = list[i];
                if (c.Stopped()) {
                    EmitNotDone(c, i);
                    break;
                }
                const auto hit = bus.Probe(n, c.Options().model, c.Options().timeoutMs);
                c.Control().Step();
                if (!hit) {
                    if (c.LinkLost()) {
                        EmitNotDone(c, i);
                        break;
                    }
                    missed.push_back(n);
                    continue;
                }
                readOne(n, *hit);
            }
            // A reader that answered only after a short --timeout is not absent.
            const std::vector<int> late =
                c.Stopped() ? std::vector<int>{} : bus.LateAmong(missed, c.Options().timeoutMs);
            for (const int n : missed) {
                const bool again = std::find(late.begin(), late.end(), n) != late.end();
                const auto hit = again && !c.Stopped()
                                     ? bus.Probe(n, c.Options().model, kProtocolProbeMs)
                                     : std::nullopt;
                if (hit)
                    readOne(n, *hit);
                else
                    c.Outcome().records.push_back(NewRecord(c, n, {}, 0, ReaderStatus::Absent));
            }
        },
        static_cast<int>(o.addresses.size()));
    PrintRows(o, console, ReadColumns(), run.Rows(), "readers",
              {{"report", o.output}, {"interrupted", run.Interrupted()}});
    int code = ToInt(run.Exit());
    if (!WriteReportOrSay(o.output, ReportMetaFor(o, run, "report"), RecordsOf(run), console) &&
        code == 0)
        code = ToInt(ExitCode::SomeFailed);
    return code;
}

} // namespace zel::cli

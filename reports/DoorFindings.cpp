/*
 * Translates a run's results into the plan's terms so that its doors can be judged. PlanBusName
 * matches a run's bus label to a bus of the plan, and DoorFindings uses it to gather lost buses
 * and answering readers under the plan's names. AddDoors passes those findings with the journal's
 * history to JudgeDoors and stores the result in the report.
 */
#include "reports/DoorFindings.h"

namespace zel::commission {

namespace {

// The plan's name of the bus a run calls `label`; empty when it is none of the plan's.
QString PlanBusName(const DoorPlan& plan, const QString& label) {
    QString why;
    const auto port = ParsePort(label, why);
    for (const PlanBus& b : plan.buses) {
        // The label may be the plan's address or name, letter for letter. Failing that, both
        // addresses are parsed and compared as ports, so two spellings of one port can still
        // match. The first bus in plan order that passes either test wins.
        if (b.address == label || b.name == label)
            return b.name;
        if (const auto planned = ParsePort(b.address, why);
            port && planned && SameBus(*planned, *port))
            return b.name;
    }
    return {};
}

} // namespace

PlanFindings DoorFindings(const DoorPlan& plan, const ReportMeta& meta,
                          const std::vector<ReaderRecord>& readers) {
    PlanFindings found;
    // Keyed by the plan's name: if two unreachable entries resolve to the same bus, the later
    // cause replaces the earlier one.
    for (const BusState& b : meta.buses)
        if (b.reach == BusReach::Unreachable)
            if (const QString name = PlanBusName(plan, b.bus); !name.isEmpty())
                found.lost[name] = b.cause;
    for (const ReaderRecord* r : AnsweringReaders(readers)) {
        const QString name = PlanBusName(plan, r->bus);
        // A reader on a bus the plan does not have is left out of the findings, as it can belong
        // to none of its doors.
        if (name.isEmpty())
            continue;
        FoundReader f;
        f.bus = name;
        f.number = r->reader;
        // A record without a model is entered as Model::T.
        f.model = r->model.value_or(Model::T);
        f.block = r->after;
        f.error = r->error;
        found.readers.push_back(f);
    }
    return found;
}

void AddDoors(ReportMeta& meta, const QString& planPath, const QString& planSha256,
              const DoorPlan& plan, const std::vector<ReaderRecord>& readers,
              const std::vector<JournalEntry>& history) {
    // The plan's site and operator fill in blanks; values already in the report are kept.
    if (meta.site.isEmpty())
        meta.site = plan.site.name;
    if (meta.operatorName.isEmpty())
        meta.operatorName = plan.site.operatorName;
    meta.plan = MakeReportPlan(planPath, planSha256, plan,
                               JudgeDoors(plan, DoorFindings(plan, meta, readers), history));
}

} // namespace zel::commission

#pragma once
// A site as a report sees it after an apply, made without a bus: numbers 1-255 asked for, the
// given readers answering (every one written and verified but two: one unchanged, one a
// mismatch), the rest absent. Shared by the report tests and the report benchmark.

#include "reports/paint/ReportFile.h"

#include <QDateTime>

#include <set>
#include <vector>

struct ReportSample {
    zel::commission::ReportMeta meta;
    std::vector<zel::commission::ReaderRecord> records;
};

inline ReportSample MakeReportSample(const std::set<int>& answering,
                                     const QString& bus = QStringLiteral("COM1")) {
    using namespace zel;
    using namespace zel::commission;
    ReportSample s;
    s.meta.toolVersion = "9.8.7";
    s.meta.created = QDateTime::fromString("2026-03-01T09:30:00+02:00", Qt::ISODate);
    s.meta.operatorName = "A. Fitter, \"night shift\"";
    s.meta.site = "Depot 4, Hall B";
    s.meta.command = "apply";
    s.meta.buses = {{bus, BusReach::Reached, {}, {}}};
    for (int n = 1; n <= 255; ++n)
        s.meta.addresses.push_back(n);
    s.meta.profilePath = "/home/fitter/profiles/site.json";
    s.meta.profileSha256 = QString(64, 'a');
    s.meta.backupPath =
        "/home/fitter/.local/share/zel-setup/backups/20260301T073000Z_" + bus + ".json";
    const ParamSpec& level = *FindParam("SECURITY_LEVEL");
    const ParamSpec& quality = *FindParam("VERIFY_QUALITY");
    for (int n = 1; n <= 255; ++n) {
        ReaderRecord r;
        r.bus = bus;
        r.reader = n;
        if (!answering.count(n)) {
            r.status = zel::commission::ReaderStatus::Absent;
            s.records.push_back(r);
            continue;
        }
        r.model = n % 2 ? zel::commission::Model::T : zel::commission::Model::Std;
        Block before{};
        before[0] = 2;
        for (const ParamSpec& p : kParamSpecs)
            SetSetting(before, p, p.min);
        SetSetting(before, level, 5);
        SetSetting(before, quality, 30);
        r.before = before;
        r.changes = {{&level, 5, 7}, {&quality, 30, 45}};
        Block after = before;
        SetSetting(after, level, 7);
        SetSetting(after, quality, 45);
        r.after = after;
        r.status = zel::commission::ReaderStatus::Written;
        r.verification = zel::commission::Verification::Verified;
        s.records.push_back(r);
    }
    return s;
}

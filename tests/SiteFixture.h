#pragma once
// The site view opened on a loopback TCP bus of four simulated readers: 3 KR300T, 5 both
// probes, 7 KR300/KR500, 9 storing one byte changed; backups and the undo record in a directory
// of the test's own.
#include "WindowDriver.h"
#include "files/ProfileFile.h"
#include "sim/SimBus.h"
#include "ui/site/SiteModel.h"
#include "ui/site/SiteView.h"

#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <stdexcept>

namespace site_test {

using zel::SiteModel;
using zel::SiteView;
using zel::sim::Model;
using zel::sim::SimBus;

constexpr int kJobLimitMs = 20000; // a bounded wait for a job; it ends far sooner

inline const zel::ParamSpec& Param(const char* name) {
    for (const zel::ParamSpec& p : zel::kParamSpecs)
        if (std::string_view(p.name) == name)
            return p;
    throw std::runtime_error(name);
}

inline uint16_t SimValue(SimBus& bus, int reader, const char* name) {
    const auto* block = bus.Params(reader);
    const int at = Param(name).offset;
    return static_cast<uint16_t>((*block)[at] | (*block)[at + 1] << 8);
}

class SiteTest : public ::testing::Test {
protected:
    // 3 KR300T, 5 both probes, 7 KR300/KR500, 9 stores one byte changed.
    void SetUp() override {
        qputenv("XDG_DATA_HOME", dir.filePath("data").toLocal8Bit());
        bus.AddReader({.number = 3, .model = Model::PingT, .faults = {}});
        bus.AddReader({.number = 5, .model = Model::Both, .faults = {}});
        bus.AddReader({.number = 7, .model = Model::PingStd, .faults = {}});
        bus.AddReader({.number = 9, .model = Model::Both, .faults = {.wrongStore = 30}});
        ASSERT_TRUE(bus.ListenTcp("127.0.0.1", 0)) << bus.ErrorText();
    }
    QString Port() const { return QString("127.0.0.1:%1").arg(bus.TcpPort()); }
    // The view on the given buses alone (the main window's port, which comes first, removed).
    SiteView& Open(const QStringList& buses = {}) {
        ui.Window().SiteViewClick();
        SiteView& site = *ui.Window().Site();
        for (const QString& b : site.Buses())
            site.RemoveBus(b);
        for (const QString& b : buses.isEmpty() ? QStringList{Port()} : buses)
            EXPECT_TRUE(site.AddBus(b)) << b.toStdString();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&site));
        return site;
    }
    static bool AwaitIdle(SiteView& site) {
        return WindowDriver::WaitFor([&] { return !site.Working(); }, kJobLimitMs);
    }
    SiteView& Scanned(const QString& numbers = "1-12") {
        SiteView& site = Open();
        site.findChild<QLineEdit*>("siteNumbers")->setText(numbers);
        EXPECT_TRUE(site.StartScan());
        EXPECT_TRUE(AwaitIdle(site));
        return site;
    }
    // A profile setting SECURITY_LEVEL 7 and VERIFY_QUALITY 45.
    QString ProfileFile() const {
        const QString path = dir.filePath("site.json");
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(zel::commission::ProfileJson(
            {{&Param("SECURITY_LEVEL"), 7}, {&Param("VERIFY_QUALITY"), 45}}, 0, {}, "now"));
        return path;
    }
    // "003 read" per reader; with `withBus`, "BUS 003 read".
    static QStringList Statuses(const SiteView& site, bool withBus = false) {
        QStringList out;
        const SiteModel& m = site.Model();
        for (const zel::SiteReader& r : m.Readers())
            out << (withBus ? m.data(m.index(m.RowOf(r.bus, r.number), SiteModel::ColBus),
                                     Qt::DisplayRole)
                                      .toString() +
                                  " "
                            : QString()) +
                       QString::asprintf("%03d ", r.number) +
                       m.data(m.index(m.RowOf(r.bus, r.number), SiteModel::ColStatus),
                              Qt::DisplayRole)
                           .toString();
        return out;
    }
    static std::set<int> Numbers(const std::set<zel::SiteKey>& keys) {
        std::set<int> out;
        for (const zel::SiteKey& k : keys)
            out.insert(k.number);
        return out;
    }

    QTemporaryDir dir;
    SimBus bus;
    WindowDriver ui;
};

} // namespace site_test

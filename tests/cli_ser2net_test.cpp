// zelctl through a real serial-to-TCP converter: Debian's ser2net (raw TCP) in front of a
// zel-sim pseudo-terminal paced like 9600 baud 8N2, as a site's bus is reached over the network.
#include "CliHarness.h"
#include "Ser2net.h"

#include <QJsonArray>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Two exchanges of 10 bytes at 9600 8N2 take 23 ms; the converter adds its own turn.
const QString kProbeLimit = "--timeout=200";

// The simulator, the converter and zelctl are three separate processes. What reached the readers
// is therefore judged by the simulator's log, and what came back by zelctl's JSON.
class CliSer2net : public ::testing::Test {
protected:
    void SetUp() override {
        if (!Ser2net::Installed())
            GTEST_SKIP() << Ser2net::kMissing;
        ASSERT_TRUE(sim.ok());
        // The converter gets no line setting here, unlike the tests of a wrong line: raw TCP gives
        // zelctl no means to change the serial side.
        converter = std::make_unique<Ser2net>(sim.Pty());
        ASSERT_TRUE(converter->ok()) << converter->Error();
        // The tests compare exact counts, so entries from the start of the converter must not be
        // among them.
        sim.Clear();
    }
    QJsonObject Reader(const CliResult& r, int n) {
        for (const QJsonValue& v : r.Json().value("readers").toArray())
            if (v.toObject().value("reader").toInt() == n)
                return v.toObject();
        return {};
    }

    // The converter below uses this terminal. Members are destroyed in reverse order, so it is
    // gone before the simulator is.
    SimServer sim{{"--pty", "--line-timing", "--reader", "3", "--reader", "5:std"}};
    std::unique_ptr<Ser2net> converter;
};

} // namespace

TEST_F(CliSer2net, ScanFindsEachReaderBehindTheConverter) {
    const CliResult r = Zelctl({"scan", "-p", converter->Address(), "-a", "1-6", kProbeLimit});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(r.Json().value("readers").toArray().size(), 2) << r.out.toStdString();
    EXPECT_EQ(Reader(r, 3).value("model").toString(), "KR300T");
    EXPECT_EQ(Reader(r, 5).value("model").toString(), "KR300/KR500");
    // An exact count: a limit too short for the converter's delay would show as a second probe of
    // reader 3.
    EXPECT_EQ(sim.Count("reader 3: 88"), 1) << "every probe reached the line once";
}

TEST_F(CliSer2net, ReadAndApplyGoThroughTheConverterAndAreVerified) {
    const CliResult read = Zelctl({"read", "-p", converter->Address(), "-a", "3"});
    ASSERT_EQ(read.code, 0) << read.err.toStdString();
    const QJsonObject before = Reader(read, 3).value("parameters").toObject();
    EXPECT_EQ(before.size(), 19);
    // The value before the change, which makes the 7 applied below a real difference. An equal
    // value would not be written.
    EXPECT_EQ(before.value("SECURITY_LEVEL").toInt(), 5);

    QTemporaryDir dir;
    const QString profile = dir.filePath("site.json");
    QFile file(profile);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"({"format": "zel-profile", "schemaVersion": 1,
                   "parameters": {"SECURITY_LEVEL": 7, "VERIFY_QUALITY": 45}})");
    file.close();
    // Apply reads, writes and reads back through the converter, so 64-byte blocks travel both ways
    // for two readers.
    const CliResult apply =
        Zelctl({"apply", profile, "-p", converter->Address(), "-a", "3,5", kProbeLimit, "--yes"});
    ASSERT_EQ(apply.code, 0) << apply.err.toStdString();
    for (int n : {3, 5}) {
        EXPECT_EQ(Reader(apply, n).value("status").toString(), "written") << n;
        EXPECT_EQ(Reader(apply, n).value("verification").toString(), "verified") << n;
        // One write for each reader, with the whole block: a reply that came late through the
        // converter has not caused a repeat.
        EXPECT_EQ(sim.Count(QStringLiteral("reader %1: F1 len 64").arg(n)), 1) << n;
    }

    // A fresh process asks reader 5 again, so the values come from the reader and not from what
    // apply reported.
    const CliResult after = Zelctl({"read", "-p", converter->Address(), "-a", "5"});
    const QJsonObject p = Reader(after, 5).value("parameters").toObject();
    EXPECT_EQ(p.value("SECURITY_LEVEL").toInt(), 7);
    EXPECT_EQ(p.value("VERIFY_QUALITY").toInt(), 45);
}

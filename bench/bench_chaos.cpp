// Chaos: zelctl apply, round after round, over buses whose readers misbehave at random (silent,
// bad checksum, split, late beyond the limit, a stale repeat, a dropped connection, another
// reader's frame, a write stored with a byte changed). After each round what zelctl reported is
// compared with what each simulated reader really holds, never with zelctl's own reads.
//
// A violation: a reader reported written or unchanged that does not hold the profile, or a
// reader holding a word that is neither its own nor the profile's (unless the reader itself
// stored a write wrongly, which zelctl must then have reported as a mismatch).

#include "Stats.h"
#include "protocol/ParamTable.h"
#include "sim/SimBus.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <random>
#include <vector>

using namespace zel;
using Block = std::array<uint8_t, 64>;

namespace {

constexpr int kDefaultRounds = 200;
constexpr int kBuses = 4;
constexpr int kReadersPerBus = 5;   // 20 readers in all
constexpr double kFaultRate = 0.04; // share of replies that misbehave
constexpr int kRoundLimitMs = 120000;

const std::pair<const char*, uint16_t> kProfile[] = {
    {"SECURITY_LEVEL", 7}, {"VERIFY_QUALITY", 45}, {"EXP_CONTRAST", 10}};

uint16_t Word(const Block& b, size_t offset) {
    return static_cast<uint16_t>(b[offset] | b[offset + 1] << 8);
}
void SetWord(Block& b, size_t offset, uint16_t v) {
    b[offset] = static_cast<uint8_t>(v & 0xFF);
    b[offset + 1] = static_cast<uint8_t>(v >> 8);
}

Block WithProfile(Block b) {
    for (const auto& [name, value] : kProfile)
        SetWord(b, FindParam(name)->offset, value);
    return b;
}

// The profile's value of the word at `offset`, or -1 when the profile does not set it.
int ProfileWord(size_t offset) {
    for (const auto& [name, value] : kProfile)
        if (FindParam(name)->offset == offset)
            return value;
    return -1;
}

// zelctl's JSON output, while this thread's event loop serves the buses.
QJsonObject RunApply(const QStringList& args, bool& finished) {
    QProcess p;
    p.setProcessChannelMode(QProcess::SeparateChannels);
    QEventLoop loop;
    QObject::connect(&p, &QProcess::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(kRoundLimitMs, &loop, &QEventLoop::quit);
    p.start(ZELCTL_PATH, args);
    loop.exec();
    finished = p.state() == QProcess::NotRunning;
    if (!finished) {
        p.kill();
        p.waitForFinished(1000);
    }
    return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : kDefaultRounds;
    QTemporaryDir dir;
    // apply keeps a backup of what it changes: here, not in the home of whoever runs this.
    qputenv("XDG_DATA_HOME", dir.filePath("data").toLocal8Bit());
    const QString profile = dir.filePath("chaos.json");
    {
        QJsonObject parameters;
        for (const auto& [name, value] : kProfile)
            parameters.insert(name, value);
        QFile f(profile);
        f.open(QIODevice::WriteOnly);
        f.write(QJsonDocument(QJsonObject{{"format", "zel-profile"},
                                          {"schemaVersion", 1},
                                          {"parameters", parameters}})
                    .toJson());
    }

    std::mt19937 random(20261215);
    int violations = 0, checked = 0, unfinished = 0;
    std::map<std::string, int> faults, statuses;
    const double start = NowMs();
    for (int round = 0; round < rounds; ++round) {
        std::vector<std::unique_ptr<sim::SimBus>> buses;
        std::map<QString, size_t> busOf;
        std::vector<std::array<Block, kReadersPerBus + 1>> initial(kBuses);
        QStringList args{"apply", profile,      "-a",   QStringLiteral("1-%1").arg(kReadersPerBus),
                         "--yes", "--format",   "json", "--timeout",
                         "100",   "--progress", "never"};
        for (int b = 0; b < kBuses; ++b) {
            auto bus = std::make_unique<sim::SimBus>();
            for (int n = 1; n <= kReadersPerBus; ++n) {
                sim::Faults f;
                f.chaos = true;
                f.rate = kFaultRate;
                f.seed = static_cast<uint32_t>(random());
                bus->AddReader({n, sim::Model::Both, f});
                Block& block = *bus->Params(n);
                // Some readers hold the profile already, others differ in one or more settings.
                SetWord(block, FindParam("SECURITY_LEVEL")->offset,
                        static_cast<uint16_t>(std::uniform_int_distribution<int>(5, 7)(random)));
                SetWord(block, FindParam("VERIFY_QUALITY")->offset, random() % 2 ? 45 : 30);
                SetWord(block, FindParam("EXP_CONTRAST")->offset, random() % 2 ? 10 : 0);
                initial[b][n] = block;
            }
            if (!bus->ListenTcp("127.0.0.1", 0)) {
                std::fprintf(stderr, "bench_chaos: %s\n", bus->ErrorText().c_str());
                return 1;
            }
            const QString label = QStringLiteral("127.0.0.1:%1").arg(bus->TcpPort());
            busOf[label] = static_cast<size_t>(b);
            args << "-p" << label;
            buses.push_back(std::move(bus));
        }
        bool finished = false;
        const QJsonObject out = RunApply(args, finished);
        unfinished += !finished;

        std::map<std::pair<size_t, int>, QString> reported;
        for (const QJsonValue& v : out.value("readers").toArray()) {
            const QJsonObject row = v.toObject();
            const auto bus = busOf.find(row.value("bus").toString());
            if (bus != busOf.end())
                reported[{bus->second, row.value("reader").toInt()}] =
                    row.value("status").toString();
        }
        for (size_t b = 0; b < buses.size(); ++b) {
            for (const auto& [kind, n] : buses[b]->FaultCounts())
                faults[kind] += n;
            for (int n = 1; n <= kReadersPerBus; ++n) {
                ++checked;
                const Block& now = *buses[b]->Params(n);
                const Block& before = initial[b][n];
                const QString status = reported.count({b, n}) ? reported[{b, n}] : "unreported";
                ++statuses[status.toStdString()];
                bool violated =
                    (status == "written" || status == "unchanged") && now != WithProfile(before);
                if (buses[b]->CorruptedStores(n) == 0)
                    for (size_t offset = 0; offset < now.size(); offset += 2) {
                        const int want = ProfileWord(offset);
                        const uint16_t w = Word(now, offset);
                        violated = violated || (w != Word(before, offset) && w != want);
                    }
                if (violated) {
                    ++violations;
                    std::fprintf(stderr, "bench_chaos: round %d, bus %zu, reader %d: %s\n", round,
                                 b, n, status.toLocal8Bit().constData());
                }
            }
        }
    }
    std::printf("chaos_rounds: %d\n", rounds);
    std::printf("chaos_readers_checked: %d\n", checked);
    int injected = 0;
    for (const auto& [kind, n] : faults)
        injected += n;
    std::printf("chaos_faults_injected: %d\n", injected);
    for (const auto& [kind, n] : faults)
        std::printf("  fault %s: %d\n", kind.c_str(), n);
    for (const auto& [status, n] : statuses)
        std::printf("  reported %s: %d\n", status.c_str(), n);
    std::printf("chaos_unfinished_runs: %d (target 0)\n", unfinished);
    std::printf("chaos_apply_s: %.1f (report)\n", (NowMs() - start) / 1000.0);
    std::printf("chaos_apply_violations: %d (target 0)\n", violations);
    return violations == 0 && unfinished == 0 ? 0 : 1;
}

// zelctl health benchmarks: a check of 40 readers at the pace of a 9600-baud line against the
// line's own floor, and its verdicts over a table of simulated faults. zelctl and zel-sim run
// as processes, as an installer would run them.

#include "SimProcess.h"
#include "Stats.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <cstdlib>
#include <set>
#include <string>
#include <unistd.h>

namespace {

constexpr double kLineByteMs = 11.0 / 9600.0 * 1000.0; // 9600 baud, 8N2: 11 bits a byte
constexpr int kProbeBytes = 20;                        // a probe and its reply
constexpr int kLineReaders = 40;
constexpr int kVerdictRounds = 40;     // enough that a 10 % loss shows at every reader it hits
constexpr int kVerdictTimeoutMs = 400; // above the slow reader's 300 ms
constexpr int kRunLimitMs = 600000;

struct Run {
    int code = -1;
    QJsonArray result;
    double wallMs = 0;
};

Run Health(const QStringList& args) {
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    Run r;
    const double t = NowMs();
    p.start(ZELCTL_PATH, QStringList{"health"} + args +
                             QStringList{"--format", "json", "--progress", "never", "-q"});
    if (!p.waitForFinished(kRunLimitMs)) {
        std::fprintf(stderr, "zelctl health %s did not finish\n",
                     args.join(' ').toLocal8Bit().constData());
        std::exit(1);
    }
    r.wallMs = NowMs() - t;
    r.code = p.exitCode();
    r.result = QJsonDocument::fromJson(p.readAllStandardOutput()).array();
    return r;
}

// 40 readers, 20 rounds (the default), on the paced pseudo-terminal: every probe's request and
// reply bytes are the floor, the unrecorded first probe of each reader included.
void LineSpeed() {
    const std::string link = "/tmp/zel-bench-health-" + std::to_string(getpid());
    SimProcess sim({"--pty-link", QString::fromStdString(link), "--line-timing", "--reader",
                    QStringLiteral("1-%1").arg(kLineReaders)});
    if (!SimProcess::WaitForPath(link)) {
        std::fprintf(stderr, "zel-sim made no pseudo-terminal\n");
        std::exit(1);
    }
    const Run r = Health(
        {"-p", QString::fromStdString(link), "-a", QStringLiteral("1-%1").arg(kLineReaders)});
    int probes = 0, answered = 0;
    for (const QJsonValue& v : r.result) {
        probes += v.toObject().value("sent").toInt();
        answered += v.toObject().value("answered").toInt();
    }
    probes += kLineReaders; // which probe each answers: asked once first
    if (r.code != 0 || answered != probes - kLineReaders)
        std::fprintf(stderr, "health on the line: exit %d, %d of %d answered\n", r.code, answered,
                     probes - kLineReaders);
    Figure("health_line_s", r.wallMs / 1000.0, 2);
    Figure("health_line_ratio", r.wallMs / (probes * kProbeBytes * kLineByteMs));
}

QString BusAdvice(const QJsonArray& a) {
    for (const QJsonValue& v : a)
        if (!v.toObject().contains("reader"))
            return v.toObject().value("advice").toString();
    return {};
}

std::set<int> NotGood(const QJsonArray& a) {
    std::set<int> out;
    for (const QJsonValue& v : a)
        if (v.toObject().contains("reader") && v.toObject().value("verdict") != "good")
            out.insert(v.toObject().value("reader").toInt());
    return out;
}

// Each case right when the bus's advice names the cause and the readers it should, the readers
// not judged good are those the fault hits, and the exit code says so.
void Verdicts() {
    const struct {
        const char* name;
        QStringList faults;
        int code;
        std::set<int> notGood; // empty with `any`: not looked at
        bool any;
        const char* advice;
    } cases[] = {
        {"clean bus", {}, 0, {}, false, "20 reader(s) answer every request"},
        {"10 % loss past reader 16",
         {"--fault", "17-:loss=0.1"},
         1,
         {17, 18, 19, 20},
         false,
         "17\u201320 lose"},
        {"corruption everywhere",
         {"--fault", "1-:corrupt=0.1"},
         1,
         {},
         true,
         "of 20 readers: "
         "the line's format "
         "may differ: is the "
         "converter set to "
         "9600 baud 8N2?"},
        {"one slow reader",
         {"--fault", "5:delay=300"},
         1,
         {5},
         false,
         "reader 5: round trip 3"}, // 300 ms and what the loopback adds
        {"two readers at one number",
         {"--fault", "7:twin"},
         1,
         {7},
         false,
         "several readers may answer at 7"},
    };
    int right = 0;
    for (const auto& c : cases) {
        uint16_t port = 0;
        const auto sim = SimProcess::ServeTcp(QStringList{"--reader", "1-20"} + c.faults, port);
        const Run r = Health({"-p", QStringLiteral("127.0.0.1:%1").arg(port), "-a", "1-20",
                              "--rounds", QString::number(kVerdictRounds), "--timeout",
                              QString::number(kVerdictTimeoutMs)});
        const QString advice = BusAdvice(r.result);
        bool ok = r.code == c.code && advice.contains(QString::fromUtf8(c.advice));
        if (QString::fromUtf8(c.name).startsWith("10 %"))
            ok = ok && advice.contains("1\u201316 none: check the cable and the terminator after "
                                       "reader 16");
        if (!c.any)
            ok = ok && NotGood(r.result) == c.notGood;
        right += ok;
        if (!ok)
            std::fprintf(stderr, "health verdict wrong for %s (exit %d): %s\n", c.name, r.code,
                         advice.toLocal8Bit().constData());
    }
    Figure("health_verdicts_right", right, 0);
    Figure("health_verdicts_cases", static_cast<double>(std::size(cases)), 0);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    SimProcess::PinToCpu(0);
    const std::string only = argc > 1 ? argv[1] : "";
    if (only.empty() || only == "line")
        LineSpeed();
    if (only.empty() || only == "verdicts")
        Verdicts();
    return 0;
}

// zelctl health benchmarks: a check of 40 readers at the pace of a 9600-baud line against the
// line's own floor, and its verdicts over a table of simulated faults. zelctl and zel-sim run
// as processes, as an installer would run them.

#include "SimProcess.h"
#include "Stats.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <unistd.h>

namespace {

// Comes to about 1.146 ms a byte, so a probe and its reply of 20 bytes hold the line for about
// 22.9 ms.
constexpr double kLineByteMs = 11.0 / 9600.0 * 1000.0; // 9600 baud, 8N2: 11 bits a byte
constexpr int kProbeBytes = 20;                        // a probe and its reply
constexpr int kLineReaders = 40;
constexpr int kVerdictRounds = 40;     // enough that a 10 % loss shows at every reader it hits
constexpr int kVerdictTimeoutMs = 400; // above the slow reader's 300 ms, below the late one's
// Ten minutes for a single zelctl run; the paced check in LineSpeed needs at least about 19 s of
// it.
constexpr int kRunLimitMs = 600000;

struct Run {
    int code = -1;
    QJsonArray result;
    double wallMs = 0;
};

// Runs one zelctl health to its end and blocks meanwhile. The wall time therefore covers process
// start and exit as well as the probing. A run that outlasts the limit ends the whole benchmark,
// since no figure could be drawn from it.
Run Health(const QStringList& args) {
    QProcess p;
    // Errors go straight to the terminal, which leaves standard output holding nothing but the
    // JSON parsed below.
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    Run r;
    const double t = NowMs();
    p.start(ZELCTL_PATH, QStringList{"health"} + args +
                             QStringList{"--format", "json", "--progress", "never", "-q"});
    // Also false when zelctl could not be started, so a wrong path ends here too.
    if (!p.waitForFinished(kRunLimitMs)) {
        std::fprintf(stderr, "zelctl health %s did not finish\n",
                     args.join(' ').toLocal8Bit().constData());
        std::exit(1);
    }
    r.wallMs = NowMs() - t;
    r.code = p.exitCode();
    // Output that is not a JSON array gives an empty one. In Verdicts the advice is then empty and
    // the case counts as wrong, even where no reader was expected to be faulty.
    r.result = QJsonDocument::fromJson(p.readAllStandardOutput()).array();
    return r;
}

// 40 readers, 20 rounds (the default), on the paced pseudo-terminal: every probe's request and
// reply bytes are the floor, the unrecorded first probe of each reader included.
void LineSpeed() {
    // The process id keeps two benchmarks running at once from sharing a link.
    const std::string link = "/tmp/zel-bench-health-" + std::to_string(getpid());
    SimProcess sim({"--pty-link", QString::fromStdString(link), "--line-timing", "--reader",
                    QStringLiteral("1-%1").arg(kLineReaders)});
    // zelctl opens the link as its port, so it must not start before the link is there.
    if (!SimProcess::WaitForPath(link)) {
        std::fprintf(stderr, "zel-sim made no pseudo-terminal\n");
        std::exit(1);
    }
    const Run r = Health(
        {"-p", QString::fromStdString(link), "-a", QStringLiteral("1-%1").arg(kLineReaders)});
    // Summed over the rows; a row lacking one of these fields adds 0, which is what toInt() gives
    // for a missing value.
    int probes = 0, answered = 0;
    for (const QJsonValue& v : r.result) {
        probes += v.toObject().value("sent").toInt();
        answered += v.toObject().value("answered").toInt();
    }
    // 40 readers at 20 rounds give 800 recorded probes, and the 40 first ones make 840. They took
    // line time, so the floor needs them, but they are not among the answered, so the check below
    // takes them off again.
    probes += kLineReaders; // which probe each answers: asked once first
    // Only a complaint: the figures are still printed after a bad run.
    if (r.code != 0 || answered != probes - kLineReaders)
        std::fprintf(stderr, "health on the line: exit %d, %d of %d answered\n", r.code, answered,
                     probes - kLineReaders);
    Figure("health_line_s", r.wallMs / 1000.0, 2);
    // Wall time over the floor: 840 probes of 20 bytes at 1.146 ms make 19250 ms, so a run of 20.2
    // s gives about 1.05. Process start-up is in the ratio.
    Figure("health_line_ratio", r.wallMs / (probes * kProbeBytes * kLineByteMs));
}

// The bus's own row is the one without a "reader" key. With no such row the advice is empty and
// matches none of the expected texts.
QString BusAdvice(const QJsonArray& a) {
    for (const QJsonValue& v : a)
        if (!v.toObject().contains("reader"))
            return v.toObject().value("advice").toString();
    return {};
}

// A row with no verdict counts as not good. Being a set, the result compares by reader number,
// whatever the order of the rows.
std::set<int> NotGood(const QJsonArray& a) {
    std::set<int> out;
    for (const QJsonValue& v : a)
        if (v.toObject().contains("reader") && v.toObject().value("verdict") != "good")
            out.insert(v.toObject().value("reader").toInt());
    return out;
}

// Debian's ser2net with its serial side at 19200 8N1 in front of the line-timed simulator's
// pseudo-terminal, raw TCP to it on a free port: the commonest wrong line on site. Nothing
// when ser2net is not installed.
class WrongLine {
public:
    // The order matters: the simulator must have made its pseudo-terminal before ser2net is
    // pointed at it, and the configuration must be written before ser2net reads it. Every early
    // return leaves ok_ false, which is how the caller learns that there is no line to test.
    WrongLine() {
        // Given directories are searched instead of PATH, which often lacks the sbin ones for an
        // ordinary user.
        const QString program = QStandardPaths::findExecutable("ser2net", {"/usr/sbin", "/sbin"});
        if (program.isEmpty() || !dir_.isValid())
            return;
        const std::string link = dir_.filePath("pty").toStdString();
        sim_ = std::make_unique<SimProcess>(QStringList{"--pty-link", QString::fromStdString(link),
                                                        "--line-timing", "--reader", "3",
                                                        "--reader", "5:std"});
        if (!SimProcess::WaitForPath(link))
            return;
        port_ = SimProcess::FreePort();
        QFile config(dir_.filePath("ser2net.yaml"));
        if (port_ == 0 || !config.open(QIODevice::WriteOnly))
            return;
        // With kickolduser a new connection replaces one still open instead of being turned away.
        config.write(QStringLiteral("connection: &bus\n"
                                    "    accepter: tcp,127.0.0.1,%1\n"
                                    "    enable: on\n"
                                    "    options:\n"
                                    "      kickolduser: true\n"
                                    "    connector: serialdev,%2,19200n81,local\n")
                         .arg(port_)
                         .arg(QString::fromStdString(link))
                         .toUtf8());
        // Flushes the configuration to disk before ser2net opens it.
        config.close();
        // -n keeps ser2net in the foreground, so it stays the child that the destructor can stop;
        // the pid file goes into the temporary directory for want of rights elsewhere.
        ser2net_.start(program,
                       {"-n", "-u", "-c", config.fileName(), "-P", dir_.filePath("ser2net.pid")});
        // A started process may not be listening yet, so the port is waited for as well.
        ok_ = ser2net_.waitForStarted() && SimProcess::WaitForTcp(port_);
    }
    // Stops ser2net while the simulator and the directory still exist, as members are destroyed
    // only after this body. Not running covers a constructor that returned early.
    ~WrongLine() {
        if (ser2net_.state() == QProcess::NotRunning)
            return;
        ser2net_.terminate();
        if (!ser2net_.waitForFinished(5000))
            ser2net_.kill();
        ser2net_.waitForFinished(1000);
    }
    bool ok() const { return ok_; }
    uint16_t Port() const { return port_; }

private:
    // Declared first so that it is destroyed last, after the processes that use files in it.
    QTemporaryDir dir_;
    std::unique_ptr<SimProcess> sim_;
    QProcess ser2net_;
    uint16_t port_ = 0;
    bool ok_ = false;
};

// Each case right when the bus's advice names the cause and the readers it should, says
// nothing it must not, the readers not judged good are those the fault hits, and the exit code
// says so.
void Verdicts() {
    const QStringList twenty{"--reader", "1-20"};
    const struct {
        const char* name;
        QStringList sim; // empty: ser2net at 19200 8N1 in front of readers 3 and 5
        // Options here replace the defaults that the loop below would add.
        QStringList health;
        int code;
        std::set<int> notGood; // empty with `any`: not looked at
        bool any;
        // A part of the advice, not the whole: "reader 5: round trip 3" fits 300 ms as well as
        // 304.
        const char* advice;
        // Text that would blame the wrong cause. Bit errors at reader 3 alone, for instance, must
        // not be reported as several readers answering at one number.
        const char* never = nullptr;
    } cases[] = {
        {"clean bus", twenty, {}, 0, {}, false, "20 reader(s) answer every request"},
        {"10 % loss past reader 16",
         twenty + QStringList{"--fault", "17-:loss=0.1"},
         {},
         1,
         {17, 18, 19, 20},
         false,
         "1\u201316 none: check the cable and the terminator after reader 16"},
        {"corruption everywhere",
         twenty + QStringList{"--fault", "1-:corrupt=0.1"},
         {},
         1,
         {},
         true,
         "of 20 readers: the line's format may differ: is the converter set to 9600 baud 8N2?"},
        {"one slow reader",
         twenty + QStringList{"--fault", "5:delay=300"},
         {},
         1,
         {5},
         false,
         "reader 5: round trip 3"}, // 300 ms and what the loopback adds
        {"two readers at one number",
         twenty + QStringList{"--fault", "7:twin"},
         {},
         1,
         {7},
         false,
         "several readers may answer at 7"},
        {"one reader's bit errors",
         twenty + QStringList{"--fault", "3:corrupt=0.5"},
         {},
         1,
         {3},
         false,
         "reader 3 loses",
         "several readers"},
        {"a reader answering for another number",
         {"--reader", "1-3", "--reader", "5-20", "--fault", "3:answersfor=4"},
         {},
         1,
         {3, 4},
         false,
         "reader 3 answers requests to 4 too",
         "check the cable"},
        {"a reader answering after the limit",
         twenty + QStringList{"--fault", "5:delay=500"},
         {},
         1,
         {5},
         false,
         "reader 5 answers late: ",
         "does not answer"},
        {"every reader near the limit",
         {"--reader", "1-4", "--fault", "1-:delay=90"},
         {"-a", "1-4", "--rounds", "20", "--timeout", "100"},
         1,
         {1, 2, 3, 4},
         false,
         "every reader: round trip 9",
         "answer every request"},
        {"a reader sending each reply twice",
         twenty + QStringList{"--fault", "7:twice=20"},
         {},
         1,
         {7},
         false,
         "reader 7 sends its replies twice",
         "several readers"},
        {"a lone reader sending each reply twice",
         {"--reader", "7", "--fault", "7:twice=5"},
         {"-a", "7"},
         1,
         {7},
         false,
         "reader 7 sends its replies twice"},
        {"the converter at 19200 8N1",
         {},
         {"-a", "1-6", "--rounds", "3", "--timeout", "200"},
         4,
         {1, 2, 3, 4, 5, 6},
         false,
         "garbled turns at 3, 5 (",
         "no reader answers"},
        {"only reader 27 probed",
         {"--reader", "1-30", "--fault", "27:loss=0.3"},
         {"-a", "27"},
         1,
         {27},
         false,
         "reader 27 loses",
         "others"},
        {"a loss too few rounds can tell",
         twenty + QStringList{"--fault", "9:loss=0.15,seed=3"},
         {"--rounds", "20"},
         1,
         {9},
         false,
         "too few rounds to tell"},
        {"a reader exactly 300 ms slow",
         twenty + QStringList{"--fault", "5:delay=300"},
         {},
         1,
         {5},
         false,
         "the same every time",
         "a reader this slow may be failing"},
    };
    int right = 0;
    for (const auto& c : cases) {
        uint16_t port = 0;
        // One of the two serves the case. Both end with the iteration, so no simulator outlives
        // its case.
        std::unique_ptr<SimProcess> sim;
        std::unique_ptr<WrongLine> line;
        if (c.sim.isEmpty()) {
            line = std::make_unique<WrongLine>();
            if (!line->ok()) {
                std::fprintf(stderr, "health verdict for %s: ser2net did not start\n", c.name);
                // Skipped but still in the total: without ser2net at most 14 of the 15 cases come
                // out right.
                continue;
            }
            port = line->Port();
        } else {
            sim = SimProcess::ServeTcp(c.sim, port);
        }
        QStringList args{"-p", QStringLiteral("127.0.0.1:%1").arg(port)};
        // Each default is added only where the case has no value of its own. The lone reader's
        // case brings just "-a 7" and gets 40 rounds and 400 ms; the converter's brings all three
        // and gets none.
        if (!c.health.contains("-a"))
            args << "-a"
                 << "1-20";
        if (!c.health.contains("--rounds"))
            args << "--rounds" << QString::number(kVerdictRounds);
        if (!c.health.contains("--timeout"))
            args << "--timeout" << QString::number(kVerdictTimeoutMs);
        const Run r = Health(args + c.health);
        const QString advice = BusAdvice(r.result);
        // Decoded as UTF-8 because one expected text holds an en dash.
        bool ok = r.code == c.code && advice.contains(QString::fromUtf8(c.advice));
        if (c.never)
            ok = ok && !advice.contains(QString::fromUtf8(c.never));
        // An empty set is a real expectation, that all readers are good, so "not looked at" needs
        // its own flag.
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
    // No argument runs both parts, "line" or "verdicts" one of them, and any other word neither.
    // Wrong verdicts show in the figures and on the error output, not in the exit code.
    const std::string only = argc > 1 ? argv[1] : "";
    if (only.empty() || only == "line")
        LineSpeed();
    if (only.empty() || only == "verdicts")
        Verdicts();
    return 0;
}

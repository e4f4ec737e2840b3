#pragma once
// Runs zel-sim and zelctl as the operator would: separate processes, loopback TCP or a
// pseudo-terminal, and the simulator's request log to see what went over the line.

#include <QEventLoop>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <string>

// One zel-sim process. Its log has one line per request ("reader 3: F1 len 64 -> ...").
class SimServer {
public:
    static constexpr int kStartLimitMs = 5000;

    explicit SimServer(const QStringList& args) {
        FProcess.setProcessChannelMode(QProcess::SeparateChannels);
        FProcess.start(ZEL_SIM_PATH, args);
        const bool pty = args.contains("--pty") || args.contains("--pty-link");
        const QString want = pty ? "pty " : "listening tcp 127.0.0.1:";
        for (int waited = 0; waited < kStartLimitMs && !FLog.contains('\n'); waited += 20)
            Drain(20);
        const qsizetype at = FLog.indexOf(want);
        if (at < 0)
            return;
        const qsizetype end = FLog.indexOf('\n', at);
        const QString rest = FLog.mid(at + want.size(), end - at - want.size());
        if (pty)
            FPty = rest.section(' ', 0, 0);
        else
            FPort = rest.toUShort();
        FLog = FLog.mid(end + 1);
    }
    ~SimServer() {
        FProcess.terminate();
        if (!FProcess.waitForFinished(kStartLimitMs))
            FProcess.kill();
        FProcess.waitForFinished(1000);
    }
    SimServer(const SimServer&) = delete;
    SimServer& operator=(const SimServer&) = delete;

    bool ok() const { return FPort != 0 || !FPty.isEmpty(); }
    QString Tcp() const { return QStringLiteral("127.0.0.1:%1").arg(FPort); }
    QString Pty() const { return FPty; }

    // Every request line so far; Clear starts afresh.
    QString Log() {
        Drain(50);
        return FLog;
    }
    void Clear() {
        Drain(50);
        FLog.clear();
    }
    int Count(const QString& text) { return static_cast<int>(Log().count(text)); }

private:
    void Drain(int ms) {
        while (FProcess.waitForReadyRead(ms))
            FLog += QString::fromUtf8(FProcess.readAllStandardOutput());
        FLog += QString::fromUtf8(FProcess.readAllStandardOutput());
    }

    QProcess FProcess;
    QString FLog;
    quint16 FPort = 0;
    QString FPty;
};

struct CliResult {
    int code = -1;
    QString out, err;
    QJsonObject Json() const { return QJsonDocument::fromJson(out.toUtf8()).object(); }
};

// What a finished process gave; one that did not finish in time is ended and says so.
inline CliResult Finished(QProcess& p, bool finished) {
    CliResult r;
    if (!finished) {
        p.kill();
        p.waitForFinished(1000);
        r.err = "did not finish in time";
        return r;
    }
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

inline CliResult
RunProgram(const QString& program, const QStringList& args,
           const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment(),
           int limitMs = 60000) {
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(program, args);
    return Finished(p, p.waitForFinished(limitMs));
}

inline CliResult Zelctl(const QStringList& args,
                        const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment()) {
    return RunProgram(ZELCTL_PATH, args, env);
}

// `program` as a process while this thread's event loop serves an in-process bus. `meanwhile`
// runs every few milliseconds; the bus's own callbacks may end the process through `running`,
// which points at it while it runs (a process ended by a signal gives code -1).
inline CliResult ServeProgram(const QString& program, const QStringList& args,
                              const QProcessEnvironment& env,
                              const std::function<void()>& meanwhile = {},
                              QProcess** running = nullptr, int limitMs = 60000) {
    constexpr int kTickMs = 5;
    QProcess p;
    p.setProcessEnvironment(env);
    QEventLoop loop;
    QObject::connect(&p, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&p, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
    QTimer limit, tick;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    if (meanwhile) {
        QObject::connect(&tick, &QTimer::timeout, meanwhile);
        tick.start(kTickMs);
    }
    if (running)
        *running = &p;
    p.start(program, args);
    limit.start(limitMs);
    loop.exec();
    if (running)
        *running = nullptr;
    return Finished(p, p.state() == QProcess::NotRunning);
}

// zelctl as a process while this thread's event loop serves an in-process bus.
inline CliResult
RunServing(const QStringList& args,
           const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment(),
           const std::function<void()>& meanwhile = {}, QProcess** running = nullptr,
           int limitMs = 60000) {
    return ServeProgram(ZELCTL_PATH, args, env, meanwhile, running, limitMs);
}

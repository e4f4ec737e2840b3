#pragma once
// One zelctl run timed as a whole process, for the benchmarks that drive the command line.

#include "Stats.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

#include <cstdio>
#include <cstdlib>

// Milliseconds from start to exit, its output dropped; an exit code other than `expectedCode`, or
// no exit within `limitMs`, ends the benchmark.
inline double
TimeZelctlRun(const QString& program, const QStringList& args, int expectedCode, int limitMs,
              const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment()) {
    QProcess p;
    p.setProcessEnvironment(env);
    p.setStandardOutputFile(QProcess::nullDevice());
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const double t = NowMs();
    p.start(program, args + QStringList{"--progress", "never", "-q"});
    if (!p.waitForFinished(limitMs) || p.exitCode() != expectedCode) {
        std::fprintf(stderr, "zelctl %s: exit %d\n", args.join(' ').toLocal8Bit().constData(),
                     p.exitCode());
        std::exit(1);
    }
    return NowMs() - t;
}

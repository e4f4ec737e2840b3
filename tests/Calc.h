#pragma once
// LibreOffice Calc without a display, standing in for the site manager's spreadsheet: converts a
// file as Calc would save it. Its profile and home live in a directory of the test's own; a run
// is bounded and, past its limit, ended by its pid.

#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTemporaryDir>

class Calc {
public:
    static constexpr int kLimitMs = 120000;

    // Empty when Calc converted `file` into `outDir` as `filter` ("csv:...", "ods"), reading it
    // with `inFilter` when given ("CSV:59,34,76,1": a CSV with semicolons); else what it said.
    QString Convert(const QString& file, const QString& filter, const QString& outDir,
                    const QString& inFilter = {}) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", FHome.path());
        env.remove("DISPLAY");
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::MergedChannels);
        QStringList args{"--headless", "--norestore",
                         "-env:UserInstallation=file://" + FHome.filePath("profile")};
        if (!inFilter.isEmpty())
            args << "--infilter=" + inFilter;
        p.start("soffice", args + QStringList{"--convert-to", filter, "--outdir", outDir, file});
        if (!p.waitForStarted(kLimitMs))
            return "soffice did not start: " + p.errorString();
        if (!p.waitForFinished(kLimitMs)) {
            p.kill(); // its own pid only
            p.waitForFinished(5000);
            return "soffice did not finish in time";
        }
        const QString said = QString::fromUtf8(p.readAll());
        return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0 ? QString() : said;
    }

    // Calc's CSV filter: separator (44 comma, 59 semicolon), quote ", UTF-8, from row 1, every
    // text cell quoted when it must be, each sheet to a file of its own (-1).
    static QString CsvFilter(int separator) {
        return QStringLiteral("csv:Text - txt - csv (StarCalc):%1,34,76,1,,0,false,true,false,"
                              "false,false,-1")
            .arg(separator);
    }

private:
    QTemporaryDir FHome;
};

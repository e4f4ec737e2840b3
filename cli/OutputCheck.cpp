#include "cli/OutputCheck.h"

#include "files/SaveStream.h"
#include "ports/FileIdentity.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <vector>

namespace zel::cli {

namespace {

struct Output {
    QString option;
    QString path;
};

// Empty when the file can be written where it is named, else why. A temporary file is made and
// removed beside it, through the writer every output uses, so that /proc, a read-only mount or a
// full disk is caught before any reader is written.
QString WhyNotWritable(const Output& out) {
    if (out.path.isEmpty())
        return QCoreApplication::translate("zelctl", "no file name");
    if (const QString why = commission::WhyNotReplaceable(out.path); !why.isEmpty())
        return why;
    const QFileInfo file(out.path);
    const QFileInfo dir(file.absolutePath());
    if (!dir.isDir())
        return QCoreApplication::translate("zelctl", "no directory ") + file.absolutePath();
    if (!dir.isWritable())
        return QCoreApplication::translate("zelctl", "directory ") + file.absolutePath() +
               QCoreApplication::translate("zelctl", " is not writable");
    commission::SaveStream probe(out.path);
    probe.Write("\n", 1);
    const QString why = probe.Cause(); // the path is said above
    probe.Cancel();
    return why;
}

bool Same(const QString& a, const QString& b) {
    return commission::SamePath(a, b);
}

} // namespace

QString CheckOutputs(const CliOptions& o) {
    std::vector<Output> outputs;
    if (!o.output.isEmpty())
        outputs.push_back({"-o", o.output});
    if (!o.reportPath.isEmpty())
        outputs.push_back({"--report", o.reportPath});
    if (!o.backupPath.isEmpty())
        outputs.push_back({"--backup", o.backupPath});
    if (!o.pcap.isEmpty())
        outputs.push_back({"--pcap", o.pcap});
    const QString read = o.command == "restore" ? "backup"
                         : o.command == "plan"  ? (o.subcommand == "import" ? "schedule" : "plan")
                                                : "profile";
    for (size_t i = 0; i < outputs.size(); ++i) {
        const Output& a = outputs[i];
        if (const QString why = WhyNotWritable(a); !why.isEmpty())
            return a.option + QCoreApplication::translate("zelctl", ": cannot write '") + a.path +
                   "': " + why;
        if (!o.file.isEmpty() && Same(a.path, o.file))
            return a.option + ": '" + a.path + QCoreApplication::translate("zelctl", "' is the ") +
                   read + QCoreApplication::translate("zelctl", " being read; choose another file");
        for (size_t j = 0; j < i; ++j)
            if (Same(a.path, outputs[j].path))
                return outputs[j].option + QCoreApplication::translate("zelctl", " and ") +
                       a.option + QCoreApplication::translate("zelctl", " name the same file '") +
                       a.path + "'";
    }
    return {};
}

} // namespace zel::cli

#include "cli/OutputCheck.h"

#include "ports/FileIdentity.h"

#include <QFileInfo>

#include <vector>

namespace zel::cli {

namespace {

struct Output {
    QString option;
    QString path;
    bool replaced; // written whole beside it and renamed over it (-o, --report), not in place
};

// Empty when the file can be written as its option writes it, else why.
QString WhyNotWritable(const Output& out) {
    if (out.path.isEmpty())
        return "no file name";
    const QFileInfo file(out.path);
    if (file.exists()) {
        if (file.isDir())
            return "it is a directory";
        if (out.replaced && !file.isFile())
            return "it is not a regular file";
        if (!file.isWritable())
            return "it is not writable";
    }
    const QFileInfo dir(file.absolutePath());
    if (!dir.isDir())
        return "no directory " + file.absolutePath();
    if ((out.replaced || !file.exists()) && !dir.isWritable())
        return "directory " + file.absolutePath() + " is not writable";
    return {};
}

bool Same(const QString& a, const QString& b) {
    return commission::SamePath(a, b);
}

} // namespace

QString CheckOutputs(const CliOptions& o) {
    std::vector<Output> outputs;
    if (!o.output.isEmpty())
        outputs.push_back({"-o", o.output, true});
    if (!o.reportPath.isEmpty())
        outputs.push_back({"--report", o.reportPath, true});
    if (!o.backupPath.isEmpty())
        outputs.push_back({"--backup", o.backupPath, true});
    if (!o.pcap.isEmpty())
        outputs.push_back({"--pcap", o.pcap, false});
    const QString read = o.command == "restore" ? "backup" : "profile";
    for (size_t i = 0; i < outputs.size(); ++i) {
        const Output& a = outputs[i];
        if (const QString why = WhyNotWritable(a); !why.isEmpty())
            return a.option + ": cannot write '" + a.path + "': " + why;
        if (!o.file.isEmpty() && Same(a.path, o.file))
            return a.option + ": '" + a.path + "' is the " + read +
                   " being read; choose another file";
        for (size_t j = 0; j < i; ++j)
            if (Same(a.path, outputs[j].path))
                return outputs[j].option + " and " + a.option + " name the same file '" + a.path +
                       "'";
    }
    return {};
}

} // namespace zel::cli

// read: the nineteen settings of readers, by name.
#include "cli/CommandSupport.h"
#include "cli/Commands.h"
#include "helpers/SafeText.h"
#include "reader/ParamBlock.h"

namespace zel::cli {

using namespace commission;

namespace {

// Reads the chosen readers and prints their settings. RunRead gives the SiteRun a presenter before
// the engine starts; the presenter turns a Read event into a JSON row and reports absent and
// failed readers as errors. When the run is over, the gathered rows are printed as one block per
// reader by VerticalTable, or as columns by PrintRows. Both forms walk kParamSpecs, so a setting's
// name there must also be its key in the row.
QString RangeText(const ParamSpec& s) {
    return QStringLiteral("(%1 - %2)").arg(s.min).arg(s.max) + (s.advanced ? " advanced" : "");
}

// Works on the rows RunRead's presenter builds: `parameters` is an object keyed by setting name,
// and `raw` is in the row only when raw output was asked for, so the same option must be passed
// here.
QString VerticalTable(const QJsonArray& rows, bool raw) {
    QString out;
    for (const QJsonValue& v : rows) {
        const QJsonObject r = v.toObject();
        out += QStringLiteral("%1 (%2) on %3, layout type %4\n")
                   .arg(ReaderName(r.value("reader").toInt()),
                        TerminalText(r.value("model").toString()),
                        TerminalText(r.value("bus").toString()))
                   .arg(r.value("layoutType").toInt());
        const QJsonObject p = r.value("parameters").toObject();
        // Names are padded to 28 characters and values right-aligned in 5, which keeps the ranges
        // in one column; a longer name is not cut but pushes its line to the right.
        for (const ParamSpec& s : kParamSpecs)
            out += QStringLiteral("  %1 %2 %3\n")
                       .arg(QString(s.name).leftJustified(28))
                       .arg(p.value(QLatin1String(s.name)).toInt(), 5)
                       .arg(RangeText(s));
        if (raw)
            out += "  raw " + r.value("raw").toString() + "\n";
    }
    return out;
}

} // namespace

int RunRead(const CliOptions& o, Console& console) {
    SiteRun run(o, console);
    run.SetPresent([](SiteRun& run, const SiteEvent& e) {
        switch (e.r.status) {
        case ReaderStatus::Absent:
            run.Out().Error(e.bus + ": " + ReaderName(e.r.reader) + " does not answer");
            return;
        case ReaderStatus::Failed:
            run.ReaderError(e, e.r.error);
            return;
        case ReaderStatus::Read: {
            // Reached only for a Read event, which must carry a block in `after`: it is
            // dereferenced untested. A missing model is shown as Model::T.
            QJsonObject row{{"reader", e.r.reader},
                            {"model", ModelName(e.r.model.value_or(Model::T))},
                            {"layoutType", LayoutType(*e.r.after)},
                            {"parameters", SettingsJson(*e.r.after)}};
            if (run.Options().raw)
                row.insert("raw", BlockHex(*e.r.after));
            run.Row(e, row);
            return;
        }
        default:
            return;
        }
    });
    ReadRequest request;
    request.numbers = o.addresses;
    request.model = o.model;
    request.probeMs = o.timeoutMs;
    // A false result means the run was refused: the exit code is Refused() and no table is
    // printed.
    if (!run.Run([&](SiteEngine& e) { return e.Read(request, SiteOp::Read); }))
        return ToInt(run.Refused());
    if (o.format == Format::Table) {
        console.Out(VerticalTable(run.Rows(), o.raw));
    } else {
        std::vector<Column> columns{
            {"bus", "BUS"}, {"reader", "READER"}, {"model", "MODEL"}, {"layoutType", "TYPE"}};
        // The dotted key reaches into the row's nested `parameters` object, giving one column per
        // setting.
        for (const ParamSpec& s : kParamSpecs)
            columns.push_back({QStringLiteral("parameters.") + s.name, s.name});
        if (o.raw)
            columns.push_back({"raw", "RAW"});
        PrintRows(o, console, columns, run.Rows(), "readers");
    }
    return ToInt(run.Exit());
}

const HelpPage kReadHelp{
    QT_TRANSLATE_NOOP("HelpText", "print the settings of readers"),
    "zelctl read -p PORT -a LIST [--raw] [--model t|std|both]",
    R"(    Reads the 64-byte parameter block of each reader in the list and prints its nineteen
    settings by name (the names of the setup window's parameter page), the layout type, and
    with --raw the 64 bytes in hex. A table shows each setting with the range it accepts.
)",
    R"(    zelctl read -p COM1 -a 3
    zelctl read -p COM1 -a 3 --raw --format json
)"};

} // namespace zel::cli

// exposure: a reader's automatic exposure, and what it found written when asked.
#include "cli/CommandSupport.h"
#include "cli/Commands.h"

namespace zel::cli {

using namespace commission;

// Runs auto exposure on one reader of one bus: the first address and the first bus label are used,
// and any others are ignored. Both lists must therefore hold at least one entry, as front() on an
// empty one is undefined.
int RunExposure(const CliOptions& o, Console& console) {
    SiteRun run(o, console);
    run.SetPresent([](SiteRun& run, const SiteEvent& e) {
        // A silent reader is reported as an error only and adds no row to the table.
        if (e.r.status == ReaderStatus::Absent) {
            run.Out().Error(e.bus + ": " + ReaderName(e.r.reader) + " does not answer");
            return;
        }
        QJsonObject row{{"reader", e.r.reader}, {"status", ReaderStatusName(e.r.status)}};
        // The values are left out only when the run failed with both at zero. A failure with
        // brightness 0 and gain 5 shows both, so what was found is still printed when, for
        // example, it could not be written.
        if (e.r.status != ReaderStatus::Failed || e.brightness || e.gain) {
            row.insert("brightness", e.brightness);
            row.insert("gain", e.gain);
        }
        if (!e.r.error.isEmpty()) {
            row.insert("error", e.r.error);
            run.ReaderError(e, QString(ReaderStatusName(e.r.status)) + ": " + e.r.error);
        }
        run.Row(e, row);
    });
    const ExposureRequest request{o.addresses.front(), o.save, o.model};
    if (!run.Run([&](SiteEngine& e) {
            // The label is looked up when Run calls this function, not before.
            return e.Exposure(request, run.Engine().Buses().Labels().front());
        }))
        return ToInt(run.Refused());
    PrintRows(o, console,
              {{"bus", "BUS"},
               {"reader", "READER"},
               {"brightness", "BRIGHTNESS"},
               {"gain", "GAIN"},
               {"status", "STATUS"},
               {"error", "ERROR"}},
              run.Rows(), "readers");
    return ToInt(run.Exit());
}

const HelpPage kExposureHelp{
    QT_TRANSLATE_NOOP("HelpText", "run a reader's auto exposure"),
    "zelctl exposure -p PORT -a N [--save]",
    R"(    Runs the reader's automatic exposure (up to {exposureS} s) and prints the brightness and gain
    it found. --save writes them into EXP_BRIGHTNESS and EXP_GAIN (read-modify-write,
    verified); a value outside its setting's range is not written (exit 1, naming it).
)",
    R"(    zelctl exposure -p COM1 -a 3 --save
)"};

} // namespace zel::cli

// exposure: a reader's auto exposure; --save keeps brightness and gain.
#include "cli/CommandSupport.h"
#include "cli/Commands.h"
#include "cli/ReaderChanges.h"
#include "reader/ParamBlock.h"

namespace zel::cli {

using namespace commission;

namespace {

const char* const kSavedSettings[] = {"EXP_BRIGHTNESS", "EXP_GAIN"};

// Writes what an auto exposure found, unless a value is outside its setting's range: a reader
// that reports one is not believed, and nothing is written.
void SaveExposure(ReaderBus& bus, BusContext& c, int n, const ExposureOutcome& e,
                  QJsonObject& row) {
    const std::vector<SettingChange> found{{FindParam(kSavedSettings[0]), e.brightness},
                                           {FindParam(kSavedSettings[1]), e.gain}};
    for (const SettingChange& s : found)
        if (const QString why = CheckValue(*s.param, s.value); !why.isEmpty()) {
            ++c.Outcome().failed;
            row.insert("status", "failed");
            row.insert("error", why + "; nothing written");
            return;
        }
    ChangeSettings(bus, c, n, found, row, JournalKind::Exposure);
}

} // namespace

int RunExposure(const CliOptions& o, Console& console) {
    BusRun run(o, console);
    run.Run(
        [](ReaderBus& bus, BusContext& c) {
            const int n = c.Options().addresses.front();
            if (!ProbeReader(bus, c, n))
                return;
            c.Out().Detail(c.Bus() + ": " + ReaderName(n) + ": auto exposure (up to 20 s)");
            const ExposureOutcome e = bus.AutoExposure(n);
            QJsonObject row{{"reader", n}};
            if (!e.ok) {
                ++c.Outcome().failed;
                row.insert("status", "failed");
                row.insert("error", e.error);
            } else {
                row.insert("brightness", e.brightness);
                row.insert("gain", e.gain);
                row.insert("status", "measured");
                if (c.Options().save)
                    SaveExposure(bus, c, n, e, row);
            }
            ReportRowError(c, n, row);
            c.Row(row);
        },
        0);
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
    "run a reader's auto exposure", "zelctl exposure -p PORT -a N [--save]",
    R"(    Runs the reader's automatic exposure (up to {exposureS} s) and prints the brightness and gain
    it found. --save writes them into EXP_BRIGHTNESS and EXP_GAIN (read-modify-write,
    verified); a value outside its setting's range is not written (exit 1, naming it).
)",
    R"(    zelctl exposure -p COM1 -a 3 --save
)"};

} // namespace zel::cli

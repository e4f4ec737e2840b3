// Window benchmarks on the offscreen platform: start-up time, the message log and the traffic
// monitor at their caps, and the CPU a search costs while nobody answers.

#include "SimProcess.h"
#include "Stats.h"
#include "helpers/Translations.h"
#include "protocol/Frame.h"
#include "ui/SpinField.h"
#include "ui/ZelApplication.h"
#include "ui/main/TfrmMain.h"
#include "ui/traffic/TrafficMonitor.h"

#include <QComboBox>
#include <QLineEdit>
#include <QProcess>
#include <QWindow>

#include <cstdlib>
#include <string>

using namespace zel;

namespace {

constexpr int kStartRuns = 5;
constexpr int kLogAppends = 10001;

// Child mode: show the window (in the language of argv[2], if given), print the monotonic time
// at which it is exposed, and quit.
int ShowAndReport(int argc, char** argv) {
    ZelApplication app(argc, argv);
    const Translations translations(argc > 2 ? QString::fromLatin1(argv[2]) : QString());
    TfrmMain window;
    window.show();
    for (int i = 0; i < 1000 && !(window.windowHandle() && window.windowHandle()->isExposed()); ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    std::printf("%.3f\n", NowMs());
    return 0;
}

// One start of the window in a child process, in ms; negative when it did not finish.
double StartOnce(const char* self, const QString& language) {
    QProcess child;
    const double t0 = NowMs();
    child.start(self, {"--show-and-report", language});
    if (!child.waitForFinished(30000))
        return -1;
    return child.readAllStandardOutput().trimmed().toDouble() - t0;
}

// English and German starts taken in turn, so that both see the same machine.
void WindowStart(const char* self) {
    std::vector<double> english, translated;
    for (int i = 0; i < kStartRuns; ++i) {
        if (const double ms = StartOnce(self, QStringLiteral("en")); ms >= 0)
            english.push_back(ms);
        if (const double ms = StartOnce(self, QStringLiteral("de")); ms >= 0)
            translated.push_back(ms);
    }
    Figure("window_start_ms", Median(english), 1);
    Figure("window_start_translated_ratio", Median(translated) / Median(english), 3);
}

void LogAppend() {
    TfrmMain window;
    window.show();
    QCoreApplication::processEvents();
    const double t = NowMs();
    for (int i = 0; i < kLogAppends; ++i)
        window.AddMessage(
            QStringLiteral("[%1] no Responded !!").arg(i % 255 + 1, 3, 10, QChar('0')));
    QCoreApplication::processEvents(); // the lay-out and paint it caused
    Figure("log_append_ms", NowMs() - t, 1);
}

// 10 001 frames, each in an event-loop turn of its own as frames arrive; the clock stops when
// the last one is in the table and painted. Then, with the table full, what one more frame costs
// when it gets a table update and a repaint of its own (the monitor gives it at most one per
// kFlushMs).
void MonitorAppend() {
    constexpr int kRepaintRuns = 50;
    TfrmMain window;
    window.show();
    window.TrafficMonitorClick();
    TrafficMonitor& monitor = *window.Monitor();
    QCoreApplication::processEvents();
    TrafficEvent e;
    e.direction = TrafficEvent::Direction::Received;
    e.command = 0xF0;
    const auto add = [&](int i) {
        e.monotonic = std::chrono::steady_clock::now();
        e.address = static_cast<uint8_t>(i % 255 + 1);
        e.bytes = frame::Build(e.address, e.command, std::string(64, '\x02'));
        monitor.Add(e);
    };
    const double t = NowMs();
    for (int i = 0; i < kLogAppends; ++i) {
        add(i);
        QCoreApplication::processEvents();
    }
    monitor.Flush();
    QCoreApplication::processEvents();
    Figure("monitor_append_ms", NowMs() - t, 1);
    std::vector<double> runs;
    for (int i = 0; i < kRepaintRuns; ++i) {
        const double t0 = NowMs();
        add(i);
        monitor.Flush();
        QCoreApplication::processEvents();
        runs.push_back(NowMs() - t0);
    }
    Figure("monitor_update_ms", Median(runs), 2);
}

void Search() {
    uint16_t port = 0;
    const auto sim = SimProcess::ServeTcp({"--reader", "200:both"}, port);
    TfrmMain window;
    window.show();
    window.findChild<QComboBox*>("cbxComm")->setCurrentIndex(TfrmMain::kCommTcp);
    window.findChild<QLineEdit*>("edtIP")->setText(QStringLiteral("127.0.0.1,%1").arg(port));
    window.btnConnectClick();
    window.findChild<SpinField*>("schstr")->SetValue(1);
    window.findChild<SpinField*>("schend")->SetValue(10);
    const double cpu = CpuMs(), wall = NowMs();
    window.SearchMachClick();
    Figure("search_ms", NowMs() - wall, 0);
    Figure("search_cpu_ratio", (CpuMs() - cpu) / (NowMs() - wall), 4);
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc > 1 && std::string(argv[1]) == "--show-and-report")
        return ShowAndReport(argc, argv);
    const std::string only = argc > 1 ? argv[1] : "";
    if (only.empty() || only == "start")
        WindowStart(argv[0]);
    ZelApplication app(argc, argv);
    if (only.empty() || only == "log")
        LogAppend();
    if (only.empty() || only == "monitor")
        MonitorAppend();
    if (only.empty() || only == "search")
        Search();
    return 0;
}

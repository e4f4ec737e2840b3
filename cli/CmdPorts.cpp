// ports: the serial ports of this machine and whether this user can open them.
#include "cli/CommandSupport.h"
#include "cli/Commands.h"
#include "ports/PortDiagnosis.h"
#include "ports/PortDiscovery.h"
#include "ports/PortObserver.h"

#include <QCoreApplication>

#include <QFileInfo>

namespace zel::cli {

using namespace commission;

namespace {

// The numbers 1 and 3 give "COM1,COM3"; a port with no COM entry gives an empty string.
QString ComNames(const std::vector<int>& com) {
    QStringList names;
    for (int n : com)
        names << QStringLiteral("COM%1").arg(n);
    return names.join(',');
}

// The row carries more than the table has columns for, such as the verdict and the fix. "access"
// is text for people, while "verdict" is the name that RunPorts tests.
QJsonObject PortRow(const PortInfo& p, const Diagnosis& d) {
    return {{"path", p.path},
            {"device", p.device},
            {"com", ComNames(p.com)},
            {"byId", p.byId},
            {"byPath", p.byPath},
            {"driver", p.driver},
            {"usbId", p.usbId},
            {"product", p.product},
            {"manufacturer", p.manufacturer},
            {"serialNumber", p.serialNumber},
            {"access", d.verdict == PortVerdict::Ok ? QStringLiteral("OK") : d.cause},
            {"verdict", VerdictName(d.verdict)},
            {"fix", d.fix}};
}

// A table shows the stable name without its folder.
QJsonArray ShortStableNames(QJsonArray rows) {
    // The array is taken by value, so the caller's rows keep their full paths. toObject returns a
    // copy, which is why the changed object has to be assigned back through the reference.
    for (QJsonValueRef v : rows) {
        QJsonObject r = v.toObject();
        // "/dev/serial/by-id/usb-adapter" becomes "usb-adapter", and an empty name stays empty.
        r["byId"] = QFileInfo(r["byId"].toString()).fileName();
        v = r;
    }
    return rows;
}

} // namespace

int RunPorts(const CliOptions& o, Console& console) {
    const std::vector<PortInfo> ports = DiscoverPorts();
    // Each port is observed against the paths of all ports, so the list has to be complete before
    // the loop starts.
    const QStringList paths = PortPaths(ports);
    QJsonArray rows;
    for (const PortInfo& p : ports)
        rows.append(PortRow(p, Diagnose(ObservePort(p.path, paths))));
    const std::vector<Column> columns{{"path", "PORT"},           {"com", "COM"},
                                      {"byId", "BY-ID"},          {"driver", "DRIVER"},
                                      {"usbId", "USB-ID"},        {"product", "PRODUCT"},
                                      {"serialNumber", "SERIAL"}, {"access", "ACCESS"}};
    // Only the table gets the short names; the other formats keep the full path, which a script
    // can open.
    PrintRows(o, console, columns, o.format == Format::Table ? ShortStableNames(rows) : rows,
              "ports", {}, false);
    if (ports.empty())
        console.Note(
            QCoreApplication::translate("zelctl", "no serial port found: plug the adapter in"));
    // One hint is enough however many ports have trouble, hence the break. The comparison depends
    // on the spelling that VerdictName gives to PortVerdict::Ok.
    for (const QJsonValue& r : rows)
        if (r.toObject().value("verdict").toString() != "ok") {
            console.Note(QCoreApplication::translate(
                "zelctl", "zelctl doctor -p PORT says what to do about a port that is not OK"));
            break;
        }
    // Finding no port, or one that cannot be opened, is a result of the listing and not a failure,
    // so the exit code stays 0.
    return ToInt(ExitCode::Ok);
}

// The columns described here follow the list in RunPorts and the extra JSON fields follow PortRow,
// so a change to either belongs in this text too.
const HelpPage kPortsHelp{
    QT_TRANSLATE_NOOP("HelpText", "list the serial ports and whether this user can open them"),
    "zelctl ports",
    R"(    One row per serial port of this machine: its path, the COM entries that stand for it,
    its stable name under /dev/serial/by-id, the driver, the USB vendor:product id, product
    name and serial number, and whether this user can open it: OK, or the cause (missing, a
    group you are not in, a program that holds it, ...). The JSON form adds the node it leads
    to, the by-path name, the manufacturer, the verdict by name and the fix. Pseudo-terminals
    named by $ZEL_COMn are listed too. zelctl doctor -p PORT explains a port that is not OK.
)",
    R"(    zelctl ports
    zelctl ports --format json
)"};

} // namespace zel::cli

// ports and doctor: the serial ports of this machine, and why a port or address cannot be used.
#include "cli/Commands.h"
#include "helpers/SafeText.h"
#include "ports/PortDiagnosis.h"
#include "ports/PortDiscovery.h"
#include "ports/PortObserver.h"
#include "ports/TcpCheck.h"

#include <QFileInfo>

namespace zel::cli {

using namespace commission;

namespace {

constexpr int kConnectMs = 1500; // as long as a link waits for its connection
constexpr int kCheckNameWidth = 16;
constexpr int kCheckSeenWidth = 36;

QString ComNames(const std::vector<int>& com) {
    QStringList names;
    for (int n : com)
        names << QStringLiteral("COM%1").arg(n);
    return names.join(',');
}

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
    for (QJsonValueRef v : rows) {
        QJsonObject r = v.toObject();
        r["byId"] = QFileInfo(r["byId"].toString()).fileName();
        v = r;
    }
    return rows;
}

QJsonObject Finding(const PortSpec& where, const QString& kind, const QString& target,
                    const Diagnosis& d, const std::vector<PortCheck>& checks) {
    QJsonArray list;
    for (const PortCheck& c : checks)
        list.append(QJsonObject{{"name", c.name}, {"ok", c.ok}, {"seen", c.seen}, {"fix", c.fix}});
    return {{"port", where.label},
            {"kind", kind},
            {"target", target},
            {"ok", d.verdict == PortVerdict::Ok},
            {"verdict", VerdictName(d.verdict)},
            {"cause", d.cause},
            {"fix", d.fix},
            {"exitCode", ToInt(ExitCodeOf(d.verdict))},
            {"checks", list}};
}

QJsonObject DoctorSerial(const PortSpec& where) {
    const PortFacts facts = ObservePort(where.device, PortPaths(DiscoverPorts()));
    return Finding(where, "serial", where.device, Diagnose(facts), PortChecks(facts));
}

// A network bus: raw TCP, or a converter first asked for the readers' line (rfc2217://).
QJsonObject DoctorTcp(const PortSpec& where, const CliOptions& o) {
    const QStringList fields = where.connection.split(','); // TCP|RFC2217,host,port[,line]
    const QString host = fields.value(1), port = fields.value(2);
    const bool converter = where.kind == PortSpec::Kind::Rfc2217;
    TcpFacts facts = ObserveTcp(host, static_cast<uint16_t>(port.toUInt()), kConnectMs);
    const bool connected = facts.lookupError.isEmpty() && facts.connectErrno == 0;
    if (connected && converter)
        ObserveConverter(facts, where.connection);
    if (connected && (!converter || facts.lineSuits)) {
        ReaderBus bus(where);
        bus.SetTraffic([&facts](const TrafficEvent& e) {
            if (e.kind == TrafficEvent::Kind::Stray)
                facts.strayBytes += static_cast<int>(e.bytes.size());
        });
        facts.reader = o.addresses.empty() ? 1 : o.addresses.front();
        facts.probed = !bus.Open();
        facts.answered = facts.probed && bus.Probe(facts.reader, o.model, o.timeoutMs);
    }
    return Finding(where, converter ? "rfc2217" : "tcp", host + ":" + port, DiagnoseTcp(facts),
                   TcpChecks(facts));
}

QString CheckVerdict(const QJsonObject& check) {
    if (check.value("ok").toBool())
        return QStringLiteral("OK");
    const QString fix = check.value("fix").toString();
    return fix.isEmpty() ? QStringLiteral("FAILED") : "fix: " + fix;
}

QString DoctorTable(const QJsonObject& r) {
    QString out = TerminalText(r.value("port").toString());
    if (TerminalText(r.value("target").toString()) != out)
        out += " (" + TerminalText(r.value("target").toString()) + ")";
    out += "\n";
    for (const QJsonValue& v : r.value("checks").toArray()) {
        const QJsonObject c = v.toObject();
        out += "  " + c.value("name").toString().leftJustified(kCheckNameWidth) + " " +
               TerminalText(c.value("seen").toString()).leftJustified(kCheckSeenWidth) + " " +
               CheckVerdict(c) + "\n";
    }
    if (!r.value("ok").toBool())
        out += "cause: " + TerminalText(r.value("cause").toString()) +
               "\nfix:   " + TerminalText(r.value("fix").toString()) + "\n";
    return out;
}

// One row per check, for CSV.
QJsonArray CheckRows(const QJsonArray& findings) {
    QJsonArray rows;
    for (const QJsonValue& f : findings)
        for (const QJsonValue& c : f.toObject().value("checks").toArray()) {
            QJsonObject row = c.toObject();
            row.insert("port", f.toObject().value("port"));
            rows.append(row);
        }
    return rows;
}

} // namespace

int RunPorts(const CliOptions& o, Console& console) {
    const std::vector<PortInfo> ports = DiscoverPorts();
    const QStringList paths = PortPaths(ports);
    QJsonArray rows;
    for (const PortInfo& p : ports)
        rows.append(PortRow(p, Diagnose(ObservePort(p.path, paths))));
    const std::vector<Column> columns{{"path", "PORT"},           {"com", "COM"},
                                      {"byId", "BY-ID"},          {"driver", "DRIVER"},
                                      {"usbId", "USB-ID"},        {"product", "PRODUCT"},
                                      {"serialNumber", "SERIAL"}, {"access", "ACCESS"}};
    PrintRows(o, console, columns, o.format == Format::Table ? ShortStableNames(rows) : rows,
              "ports", {}, false);
    if (ports.empty())
        console.Note("no serial port found: plug the adapter in");
    for (const QJsonValue& r : rows)
        if (r.toObject().value("verdict").toString() != "ok") {
            console.Note("zelctl doctor -p PORT says what to do about a port that is not OK");
            break;
        }
    return ToInt(ExitCode::Ok);
}

int RunDoctor(const CliOptions& o, Console& console) {
    std::vector<PortSpec> specs = o.ports;
    if (specs.empty()) {
        QString error;
        specs.push_back(*ParsePort(QStringLiteral("COM1"), error)); // what the window starts with
    }
    QJsonArray findings;
    ExitCode exit = ExitCode::Ok;
    for (const PortSpec& where : specs) {
        const QJsonObject f = IsNetwork(where) ? DoctorTcp(where, o) : DoctorSerial(where);
        findings.append(f);
        if (exit == ExitCode::Ok)
            exit = static_cast<ExitCode>(f.value("exitCode").toInt());
        if (o.format == Format::Table)
            console.Out(DoctorTable(f));
        else if (o.format == Format::Jsonl)
            console.Out(JsonLine(f));
    }
    if (o.format == Format::Json)
        console.Out(FormatRows(Format::Json, {}, findings, "ports"));
    else if (o.format == Format::Csv)
        console.Out(FormatRows(
            Format::Csv,
            {{"port", "PORT"}, {"name", "CHECK"}, {"ok", "OK"}, {"seen", "SEEN"}, {"fix", "FIX"}},
            CheckRows(findings), "checks"));
    return ToInt(exit);
}

} // namespace zel::cli

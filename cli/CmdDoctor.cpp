// doctor: why a port or address cannot be used, and the fix.
#include "cli/CommandSupport.h"
#include "cli/Commands.h"
#include "helpers/SafeText.h"
#include "ports/PortDiagnosis.h"
#include "ports/PortDiscovery.h"
#include "ports/PortObserver.h"
#include "ports/TcpCheck.h"

namespace zel::cli {

using namespace commission;

namespace {

// The help text below promises "1.5 s at most" in words, so the two have to be changed together.
constexpr int kConnectMs = 1500; // as long as a link waits for its connection
// Padding widths, not limits: leftJustified leaves longer text whole, so a long value pushes the
// rest of its line to the right.
constexpr int kCheckNameWidth = 16;
constexpr int kCheckSeenWidth = 36;

// Gives serial and network ports one common shape. DoctorTable, CheckRows and RunDoctor read these
// keys back by name, so a key renamed here must be renamed there too: a missing key raises no
// error, and a missing exitCode would read as 0, the status for all fine.
QJsonObject Finding(const PortSpec& where, const QString& kind, const QString& target,
                    const Diagnosis& d, const std::vector<PortCheck>& checks) {
    QJsonArray list;
    for (const PortCheck& c : checks)
        list.append(QJsonObject{{"name", c.name}, {"ok", c.ok}, {"seen", c.seen}, {"fix", c.fix}});
    // "ok" comes from the verdict and not from the checks, so a finding can be fine overall while
    // one of its checks is not.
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
    // The facts are gathered once and used for both the diagnosis and the list of checks, so the
    // two cannot disagree because the port changed in between.
    const PortFacts facts = ObservePort(where.device, PortPaths(DiscoverPorts()));
    return Finding(where, "serial", where.device, Diagnose(facts), PortChecks(facts));
}

// A network bus: raw TCP, or a converter first asked for the readers' line (rfc2217://).
QJsonObject DoctorTcp(const PortSpec& where, const CliOptions& o) {
    // With "TCP,host,4444" field 1 is the host and field 2 the port. QStringList::value gives an
    // empty string for a field that is not there, where indexing would be out of range.
    const QStringList fields = where.connection.split(','); // TCP|RFC2217,host,port[,line]
    const QString host = fields.value(1), port = fields.value(2);
    const bool converter = where.kind == PortSpec::Kind::Rfc2217;
    TcpFacts facts = ObserveTcp(host, static_cast<uint16_t>(port.toUInt()), kConnectMs);
    // Both tests are needed, since a failed name lookup and a failed connection are recorded in
    // separate fields. Everything after this point is skipped unless the address was reached.
    const bool connected = facts.lookupError.isEmpty() && facts.connectErrno == 0;
    if (connected && converter)
        ObserveConverter(facts, where.connection);
    // A raw TCP address is probed as soon as it connects. A converter must first have shown a line
    // that suits the readers, since silence on a wrong line would say nothing about the reader.
    if (connected && (!converter || facts.lineSuits)) {
        ReaderBus bus(where);
        // Set before Open so that stray bytes arriving from the first moment are counted. The
        // callback holds a reference to facts, which is declared outside this block and so
        // outlives the bus.
        bus.SetTraffic([&facts](const TrafficEvent& e) {
            if (e.kind == TrafficEvent::Kind::Stray)
                facts.strayBytes += static_cast<int>(e.bytes.size());
        });
        // The probe goes to one reader only: with -a 3,7 it is number 3, and without -a it is
        // number 1.
        facts.reader = o.addresses.empty() ? 1 : o.addresses.front();
        // Open returns something that tests true on failure, hence the negation. When it fails,
        // probed is false and the next line stops before Probe, so "not asked" stays distinct from
        // "asked and silent".
        facts.probed = !bus.Open();
        facts.answered = facts.probed && bus.Session().Probe(facts.reader, o.model, o.timeoutMs);
        facts.telnet = bus.TelnetHeard();
    }
    return Finding(where, converter ? "rfc2217" : "tcp", host + ":" + port, DiagnoseTcp(facts),
                   TcpChecks(facts));
}

QString CheckVerdict(const QJsonObject& check) {
    if (check.value("ok").toBool())
        return QStringLiteral("OK");
    // A failed check without a fix of its own still has to be seen as failed, so it prints FAILED
    // instead of an empty "fix: ".
    const QString fix = check.value("fix").toString();
    return fix.isEmpty() ? QStringLiteral("FAILED") : "fix: " + fix;
}

QString DoctorTable(const QJsonObject& r) {
    QString out = TerminalText(r.value("port").toString());
    // The target is compared in its printable form, so it is added only if the user would see a
    // difference: a port COM1 with target /dev/ttyUSB0 gives "COM1 (/dev/ttyUSB0)", while a device
    // path given directly is printed once.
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
            // The check objects do not say which port they belong to, so it is copied in from the
            // finding. Two ports with six and four checks give ten rows; a port without checks
            // gives none.
            QJsonObject row = c.toObject();
            row.insert("port", f.toObject().value("port"));
            rows.append(row);
        }
    return rows;
}

} // namespace

int RunDoctor(const CliOptions& o, Console& console) {
    std::vector<PortSpec> specs = o.ports;
    if (specs.empty()) {
        QString error;
        // The result is dereferenced at once, so ParsePort has to go on accepting this label.
        specs.push_back(*ParsePort(QStringLiteral("COM1"), error)); // what the window starts with
    }
    QJsonArray findings;
    ExitCode exit = ExitCode::Ok;
    for (const PortSpec& where : specs) {
        const QJsonObject f = IsNetwork(where) ? DoctorTcp(where, o) : DoctorSerial(where);
        findings.append(f);
        // The first port that is not fine decides the exit status, and later ones do not replace
        // it: fine, busy, permission denied ends as busy.
        if (exit == ExitCode::Ok)
            exit = static_cast<ExitCode>(f.value("exitCode").toInt());
        // Table and JSON Lines output can be printed port by port, which shows each result without
        // waiting for slower ports. JSON and CSV are one document each, so they wait for all
        // findings after the loop.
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

// The exit names in braces are plain characters in this raw string and are not replaced here. The
// statuses listed must agree with what Finding stores as exitCode.
const HelpPage kDoctorHelp{
    QT_TRANSLATE_NOOP("HelpText", "say why a port or address cannot be used, and the fix"),
    "zelctl doctor [-p PORT...] [PORT...] [-a N] [--model t|std|both]",
    R"(    Checks a port (given with -p or as an argument; COM1 when none is given) and prints
    each check with OK or the fix, then the cause and the one fix that matters. A serial port: whether it exists, its owner,
    group and mode, whether this account and this session are in its group, which programs
    hold it, whether brltty (which takes CH340 and CP210x adapters) or ModemManager runs, and
    whether it opens. A TCP address: the name lookup, the connection (1.5 s at most) and one
    probe of reader N (-a, default 1); bytes that come back and are no reply mean the
    converter's serial side is probably at another speed or format; Telnet negotiation back
    means the address is a converter's RFC 2217 port, to be given as rfc2217://host:port. An
    rfc2217:// converter also: whether it takes Com Port Control (and its signature), the line
    it held before (set to 9600 8N2 for this connection only), the line it holds once asked
    for 9600 8N2, and its modem lines. The exit status tells the finding: 0 all fine, {exit.noReader} no
    reader answered, {exit.unreachable} missing, unreachable or the wrong line, {exit.permission} permission denied, {exit.busy} busy.
)",
    R"(    zelctl doctor
    zelctl doctor -p /dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0
    zelctl doctor -p 10.0.0.7:4444 -a 3 --format json
    zelctl doctor rfc2217://10.0.0.7:4001
)"};

} // namespace zel::cli

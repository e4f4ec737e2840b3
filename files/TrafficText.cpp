/*
 * Puts a traffic event into words, as an aligned line, a bare hex line or a JSON object.
 * TrafficLine and TrafficJson take their command, verdict and byte texts from the same small
 * functions, so the two forms agree. Stray bytes belong to no frame, so IsStray is asked before
 * the address, command, length or verdict of an event is used.
 */
#include "files/TrafficText.h"

#include "protocol/ReaderCommands.h"
#include "protocol/ReplyCode.h"

#include <QDateTime>

namespace zel::commission {

namespace {

bool IsStray(const TrafficEvent& e) {
    return e.kind == TrafficEvent::Kind::Stray;
}

QString Arrow(const TrafficEvent& e) {
    return e.direction == TrafficEvent::Direction::Sent ? QStringLiteral("->")
                                                        : QStringLiteral("<-");
}

QString Prefix(const QString& bus) {
    return bus.isEmpty() ? QString() : bus + "  ";
}

} // namespace

QString CommandName(uint8_t command) {
    switch (command) {
    case reader::cmdPingT:
        return QStringLiteral("PingT");
    case reader::cmdPing:
        return QStringLiteral("Ping");
    case reader::cmdReadParams:
        return QStringLiteral("ReadParams");
    case reader::cmdWriteParams:
        return QStringLiteral("WriteParams");
    case reader::cmdSetReaderNo:
        return QStringLiteral("SetReaderNo");
    case reader::cmdAutoExposure:
        return QStringLiteral("AutoExposure");
    }
    // Padded to two digits: 12 becomes "c", "C", "0C" and then "0x0C". The prefix is added last
    // and so keeps its small x.
    return QStringLiteral("0x") + QString::number(command, 16).toUpper().rightJustified(2, '0');
}

QString CommandText(const TrafficEvent& e) {
    return IsStray(e) ? QStringLiteral("stray") : CommandName(e.command);
}

QString VerdictText(const TrafficEvent& e) {
    if (IsStray(e))
        return QStringLiteral("stray");
    if (e.late) // whole, but it answered no request: late, a repeat, or another reader's
        return QStringLiteral("late");
    // Any verdict other than these four leaves the switch and gets its words from ReplyCodeText.
    switch (e.verdict) {
    case kReplyAccepted:
        return QStringLiteral("ok");
    case kReplyTooShort:
        return QStringLiteral("too short");
    case kReplyIncomplete:
        return QStringLiteral("bad length");
    case kReplyBadChecksum:
        return QStringLiteral("bad checksum");
    }
    return QString::fromLatin1(ReplyCodeText(e.verdict));
}

QString DirectionText(const TrafficEvent& e) {
    return e.direction == TrafficEvent::Direction::Sent ? QStringLiteral("sent")
                                                        : QStringLiteral("received");
}

QString HexText(const Bytes& bytes) {
    return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())).toHex(' ').toUpper();
}

QString TrafficLine(const TrafficEvent& e, double ms, const QString& bus) {
    const QString reader = IsStray(e) ? QStringLiteral("  -") : QString::number(e.address);
    // For stray bytes the column shows how many arrived, as there is no frame length to show.
    const QString length = IsStray(e) ? QString::number(e.bytes.size()) : QString::number(e.length);
    // Positive widths align right and negative ones left: 12.34 ms prints as "12.3" after six
    // spaces. The bus name is joined outside the arg chain, so a "%1" in it is not taken for a
    // placeholder.
    return Prefix(bus) + QStringLiteral("%1  %2  %3  %4  %5  %6  %7")
                             .arg(ms, 10, 'f', 1)
                             .arg(Arrow(e))
                             .arg(reader, 3)
                             .arg(CommandText(e), -12)
                             .arg(length, 3)
                             .arg(VerdictText(e), -12)
                             .arg(HexText(e.bytes));
}

QString TrafficHexLine(const TrafficEvent& e, const QString& bus) {
    return Prefix(bus) + Arrow(e) + ' ' + HexText(e.bytes);
}

QJsonObject TrafficJson(const TrafficEvent& e, double ms, const QString& bus) {
    const qint64 wallMs =
        std::chrono::duration_cast<std::chrono::milliseconds>(e.wall.time_since_epoch()).count();
    QJsonObject o{
        {"ms", qRound(ms * 1000.0) / 1000.0},
        {"time", QDateTime::fromMSecsSinceEpoch(wallMs, Qt::UTC).toString(Qt::ISODateWithMs)},
        {"direction", DirectionText(e)},
        {"kind", IsStray(e) ? "stray" : "frame"},
        {"verdict", VerdictText(e)},
        {"bytes", HexText(e.bytes).remove(' ')}};
    // Stray objects lack these three keys, so whoever reads the JSON should look at "kind" first.
    if (!IsStray(e)) {
        o.insert("reader", e.address);
        o.insert("command", CommandName(e.command));
        o.insert("length", e.length);
    }
    if (!bus.isEmpty())
        o.insert("bus", bus);
    return o;
}

} // namespace zel::commission

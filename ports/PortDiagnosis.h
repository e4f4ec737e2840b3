#pragma once
// Why a serial port will not open, and what the user types to fix it: pure functions of what
// was observed of the device and of this process (PortObserver gathers the facts).

#include <QString>
#include <QStringList>

#include <vector>

namespace zel::commission {

// A process that has the device open, as /proc shows it.
struct PortHolder {
    int pid = 0;
    QString command;   // its name, e.g. minicom
    bool self = false; // this program
};

struct PortFacts {
    QString path;   // as the user named it (a COM entry's device, a by-id link, ...)
    QString target; // where a link leads, when path is one
    bool exists = false;
    bool charDevice = false;
    int openErrno = 0;    // of opening it for reading and writing; 0 when that worked
    bool terminal = true; // it opened and is a terminal, as every serial port (false: /dev/zero)

    unsigned ownerUid = 0;
    QString ownerName;
    unsigned groupGid = 0;
    QString groupName;
    unsigned mode = 0; // permission bits of the node

    unsigned uid = 0;                    // this process (effective)
    std::vector<unsigned> sessionGroups; // this process: its group and getgroups()
    std::vector<unsigned> accountGroups; // the account's groups now (getgrouplist)

    std::vector<PortHolder> holders;
    bool brlttyRunning = false;
    bool modemManagerRunning = false;
    // USB serial adapters that brltty is known to claim, plugged in but with no serial device
    // ("1a86:7523 (CH340)").
    QStringList claimedAdapters;
    QStringList existingPorts; // the serial ports this machine has now
};

enum class PortVerdict {
    Ok,
    Missing,
    TakenByBrltty,
    NotInGroup,
    GroupNotInSession,
    NoAccess,
    Busy,
    NotSerial,
    NoHardware,
    OpenFailed,
    // A TCP address (TcpCheck)
    LookupFailed,
    Refused,
    Unreachable,
    NoAnswer,
    // A converter whose serial side is not the readers' line (kept, or answering garbage)
    WrongLine,
};

struct Diagnosis {
    PortVerdict verdict = PortVerdict::Ok;
    QString cause; // one short line; empty when the port opens
    QString fix;   // what to do or type; empty when the port opens
};

// One check of `zelctl doctor`: what was looked at, what was seen, and the fix when it fails.
struct PortCheck {
    QString name;
    bool ok = true;
    QString seen;
    QString fix;
};

Diagnosis Diagnose(const PortFacts& facts);
// Every check, in the order a person would make them; the failing one carries the fix.
std::vector<PortCheck> PortChecks(const PortFacts& facts);

// The user may not open the device: not in its group, or the group not yet in the session.
bool IsPermissionVerdict(PortVerdict verdict);
// "ok", "missing", "not-in-group", ...: stable names for JSON.
const char* VerdictName(PortVerdict verdict);
// "crw-rw---- root:dialout"
QString NodeText(const PortFacts& facts);

} // namespace zel::commission

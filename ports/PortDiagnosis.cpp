/*
 * Turns facts already gathered about a port into a verdict with a cause and a remedy, and into a
 * list of checks. Nothing here opens or probes a device: the results rest on PortFacts alone.
 * Diagnose picks the first failure that applies and hands the wording to Missing, PermissionDenied
 * or Busy. PortChecks calls Diagnose first, then attaches its fix to the check that matches the
 * verdict, so the two agree on the cause.
 */
#include "ports/PortDiagnosis.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace zel::commission {

namespace {

using V = PortVerdict;

constexpr unsigned kGroupReadWrite = 060;
constexpr unsigned kRootGroup = 0;

bool Has(const std::vector<unsigned>& groups, unsigned gid) {
    return std::find(groups.begin(), groups.end(), gid) != groups.end();
}

QString Joined(const QStringList& items) {
    return items.join(QStringLiteral(", "));
}

QString ErrnoText(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

QString HoldersText(const std::vector<PortHolder>& holders) {
    QStringList names;
    for (const PortHolder& h : holders)
        names.push_back((h.self ? QStringLiteral("this program") : h.command) + " (pid " +
                        QString::number(h.pid) + ")");
    return Joined(names);
}

std::vector<PortHolder> Others(const std::vector<PortHolder>& holders) {
    std::vector<PortHolder> out;
    std::copy_if(holders.begin(), holders.end(), std::back_inserter(out),
                 [](const PortHolder& h) { return !h.self; });
    return out;
}

// The group that owns the node, when joining it would let a user in.
bool GroupGrantsAccess(const PortFacts& f) {
    // Both bits are needed: 0660 passes, 0640 does not because the group could only read. A node
    // owned by the root group is refused whatever its mode, so no advice ever tells the user to
    // join that group.
    return (f.mode & kGroupReadWrite) == kGroupReadWrite && f.groupGid != kRootGroup;
}

QString ExistingText(const PortFacts& f) {
    return f.existingPorts.isEmpty() ? "no serial port exists on this machine now"
                                     : "ports that exist: " + Joined(f.existingPorts);
}

Diagnosis Missing(const PortFacts& f) {
    // An adapter known to be claimed settles the cause, so it goes before the general advice. When
    // brltty merely runs, the verdict stays Missing and the text only mentions it as a
    // possibility.
    if (!f.claimedAdapters.isEmpty())
        return {V::TakenByBrltty,
                "brltty took the USB serial adapter " + Joined(f.claimedAdapters) +
                    ": it has no serial device",
                "sudo apt remove brltty, then unplug and re-plug the adapter"};
    const QString cause =
        f.path + (f.target.isEmpty() ? "" : " (a link to " + f.target + ")") + " does not exist";
    if (f.brlttyRunning)
        return {V::Missing, cause,
                "plug in the adapter; a CH340 or CP210x adapter that gets no port is taken by "
                "brltty: sudo apt remove brltty (" +
                    ExistingText(f) + ")"};
    return {V::Missing, cause,
            "plug in the adapter, or choose another port (" + ExistingText(f) + ")"};
}

// Narrows down a refused open in a fixed order. First the node itself must grant its group access,
// since joining would not help otherwise. Then the session's groups are tested before the
// account's: a session already in the group was refused for another reason, while a group held by
// the account alone needs a new login.
Diagnosis PermissionDenied(const PortFacts& f) {
    if (!GroupGrantsAccess(f))
        return {V::NoAccess, f.path + " is " + NodeText(f) + ": no group may open it",
                "have a udev rule give it to group dialout with mode 0660 (GROUP=\"dialout\", "
                "MODE=\"0660\"), then join that group"};
    const QString& g = f.groupName;
    if (Has(f.sessionGroups, f.groupGid))
        return {V::NoAccess,
                "permission denied on " + f.path + " although this session is in group '" + g + "'",
                "an access list or security policy refuses it: getfacl " + f.path +
                    " shows the list; ask the administrator"};
    if (Has(f.accountGroups, f.groupGid))
        return {V::GroupNotInSession,
                "you are in group '" + g + "', but this session started before you joined it",
                "log out and in again (or run: newgrp " + g + ")"};
    return {V::NotInGroup, "you are not in group '" + g + "', which owns " + f.path,
            "sudo usermod -aG " + g + " $USER, then log out and in again"};
}

Diagnosis Busy(const PortFacts& f) {
    const std::vector<PortHolder> others = Others(f.holders);
    // Other programs are named before this one, since closing them is up to the user. The fix
    // names only the first of them, though the cause lists them all.
    if (!others.empty())
        return {V::Busy, f.path + " is in use by " + HoldersText(others),
                "close " + others.front().command + " (pid " + QString::number(others.front().pid) +
                    ") and try again"};
    // Others is empty here, so every holder left is this program.
    if (!f.holders.empty())
        return {V::Busy, f.path + " is in use by this program",
                "disconnect its other connection to that port first"};
    // Nobody is known to hold the port, so this is only a likely cause, and the advice is to wait
    // first.
    if (f.modemManagerRunning)
        return {V::Busy, f.path + " is busy; ModemManager is running and probes new ports",
                "wait a few seconds; if it stays busy: sudo systemctl stop ModemManager"};
    return {V::Busy, f.path + " is in use by another program",
            "close the program that uses it (sudo fuser -v " + f.path + " names it)"};
}

bool IsBusy(const PortFacts& f) {
    // A known holder counts as busy even when the open succeeded with error 0.
    return f.openErrno == EBUSY || !f.holders.empty();
}

bool NoDevice(int error) {
    return error == EIO || error == ENXIO || error == ENODEV;
}

} // namespace

// The order decides the verdict when several facts are bad. The kind of node is settled before the
// open error is looked at, and a refused permission outranks a holder: EACCES on a port that
// another program holds is reported as a permission problem. The general OpenFailed must stay
// last, or it would swallow the errors with a specific remedy.
Diagnosis Diagnose(const PortFacts& f) {
    if (!f.exists)
        return Missing(f);
    if (!f.charDevice)
        return {V::NotSerial, f.path + " is not a device",
                "choose a serial port (" + ExistingText(f) + ")"};
    if (!f.terminal)
        return {V::NotSerial, f.path + " is not a serial port",
                "choose a serial port (" + ExistingText(f) + ")"};
    if (f.openErrno == EACCES || f.openErrno == EPERM)
        return PermissionDenied(f);
    if (IsBusy(f))
        return Busy(f);
    if (NoDevice(f.openErrno))
        return {V::NoHardware, "no hardware answers behind " + f.path,
                "choose the port of your adapter (" + ExistingText(f) + ")"};
    if (f.openErrno != 0)
        return {V::OpenFailed, f.path + ": " + ErrnoText(f.openErrno),
                "unplug and re-plug the adapter, then try again"};
    // Reached only for a serial device that opened without error and has no known holder.
    return {};
}

std::vector<PortCheck> PortChecks(const PortFacts& f) {
    const Diagnosis d = Diagnose(f);
    // A check fails when what it saw is wrong; it carries the fix when it is the cause.
    const auto check = [&](QString name, QString seen, bool ok, std::initializer_list<V> causes) {
        // A check can fail in two ways: its own observation is bad, or the verdict is among its
        // causes. Only the second attaches a fix, so a failed check without one is a side finding.
        const bool cause = std::find(causes.begin(), causes.end(), d.verdict) != causes.end();
        return PortCheck{std::move(name), ok && !cause, std::move(seen), cause ? d.fix : ""};
    };
    std::vector<PortCheck> checks;
    const QString where = f.path + (f.target.isEmpty() ? "" : " -> " + f.target) +
                          (f.terminal ? "" : ": not a serial port");
    const bool serial = f.exists && f.charDevice && f.terminal;
    checks.push_back(check("device", f.exists ? where : f.path + " missing", serial,
                           {V::Missing, V::TakenByBrltty, V::NotSerial}));
    // Passed as true because a running brltty is no fault in itself; the check fails only when it
    // took the adapter.
    checks.push_back(
        check("brltty", f.brlttyRunning ? "running" : "not running", true, {V::TakenByBrltty}));
    // The remaining checks describe an openable serial node, so they would mean nothing here.
    if (!serial)
        return checks;
    checks.push_back(check("permissions", NodeText(f), true, {V::NoAccess}));
    // Membership matters only where the group's bits grant access, and root is not held back by
    // them. Example: a user added to the group after login passes the account check and fails the
    // session check, which carries the fix if the open was refused.
    if (GroupGrantsAccess(f) && f.uid != 0) {
        const QString g = "'" + f.groupName + "'";
        const bool account = Has(f.accountGroups, f.groupGid);
        const bool session = Has(f.sessionGroups, f.groupGid);
        checks.push_back(
            check("account groups", (account ? "in " : "not in ") + g, account, {V::NotInGroup}));
        checks.push_back(check("session groups", (session ? "in " : "not in ") + g, session,
                               {V::GroupNotInSession}));
    }
    // With EBUSY and no known holder this shows "none hold it" and still fails, because the
    // verdict is Busy.
    checks.push_back(check("other programs",
                           f.holders.empty() ? "none hold it" : HoldersText(f.holders),
                           f.holders.empty(), {V::Busy}));
    // Information only: with true and no causes this check cannot fail.
    checks.push_back(
        check("ModemManager", f.modemManagerRunning ? "running" : "not running", true, {}));
    // An EACCES or EBUSY fails this check too, but the fix then sits with the check that explains
    // it.
    checks.push_back(check("open", f.openErrno == 0 ? "opens" : ErrnoText(f.openErrno),
                           f.openErrno == 0, {V::NoHardware, V::OpenFailed}));
    return checks;
}

bool IsPermissionVerdict(PortVerdict verdict) {
    return verdict == V::NotInGroup || verdict == V::GroupNotInSession || verdict == V::NoAccess;
}

const char* VerdictName(PortVerdict verdict) {
    switch (verdict) {
    case V::Ok:
        return "ok";
    case V::Missing:
        return "missing";
    case V::TakenByBrltty:
        return "taken-by-brltty";
    case V::NotInGroup:
        return "not-in-group";
    case V::GroupNotInSession:
        return "group-not-in-session";
    case V::NoAccess:
        return "no-access";
    case V::Busy:
        return "busy";
    case V::NotSerial:
        return "not-serial";
    case V::NoHardware:
        return "no-hardware";
    case V::OpenFailed:
        return "open-failed";
    // Diagnose does not return this verdict or the four after it; they are named here for other
    // users of the enum.
    case V::LookupFailed:
        return "lookup-failed";
    case V::Refused:
        return "refused";
    case V::Unreachable:
        return "unreachable";
    case V::NoAnswer:
        return "no-answer";
    case V::WrongLine:
        return "wrong-line";
    }
    // Outside the switch, so a value without a case still gets a valid string.
    return "unknown";
}

QString NodeText(const PortFacts& f) {
    QString bits = f.charDevice ? "c" : "-";
    const char* rwx = "rwx";
    // Walks the nine permission bits from the owner's read bit down, and (8 - i) % 3 picks the
    // letter. For a character device with mode 0660 the result is "crw-rw----".
    for (int i = 8; i >= 0; --i)
        bits += (f.mode >> i) & 1 ? rwx[(8 - i) % 3] : '-';
    const auto name = [](const QString& n, unsigned id) {
        // An id without a known name is shown as its number.
        return n.isEmpty() ? QString::number(id) : n;
    };
    return bits + " " + name(f.ownerName, f.ownerUid) + ":" + name(f.groupName, f.groupGid);
}

} // namespace zel::commission

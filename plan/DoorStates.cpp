/*
 * Decides how far each planned door has come by setting the readers a scan found against the plan
 * and the journal, then puts the outcome into words. JudgeDoors indexes the found readers and,
 * through NewestWrites, the journal, both under the text Key builds from bus and number; Judge
 * then settles the doors where a reader answered. During a call the indexes point into the
 * caller's findings and history, while the verdicts returned hold copies. A door with a reader
 * must name a group the plan has, since the group is used without a test.
 */
#include "plan/DoorStates.h"

#include "helpers/SafeText.h"

#include <QHash>

#include <array>

namespace zel::commission {

namespace {

// In the order of DoorState, whose value is the index here. Raising the count without adding a
// text would leave a null pointer at the end.
constexpr std::array<const char*, kDoorStateCount> kStateNames{
    "missing", "wrong model", "several", "differs", "not verified", "done", "not reached"};

// The buses of a journal entry, matched to the plan's by address however they were spelled.
class BusMatch {
public:
    // A plan address that does not parse is left out, so no journal entry is matched to that bus.
    explicit BusMatch(const DoorPlan& plan) {
        for (const PlanBus& b : plan.buses) {
            QString why;
            if (auto port = ParsePort(b.address, why))
                FPlan.push_back({b.name, *port});
        }
    }
    // The plan's name of the bus a journal entry calls `label`, or empty.
    QString NameOf(const QString& label) {
        // Labels without a match are cached too, as empty names, so a label repeated through a
        // long history is parsed once.
        if (auto it = FCache.constFind(label); it != FCache.cend())
            return *it;
        QString name, why;
        // The first bus in the plan's order that is the same port wins; a label that does not
        // parse leaves the name empty.
        if (auto port = ParsePort(label, why))
            for (const auto& [n, p] : FPlan)
                if (SameBus(p, *port)) {
                    name = n;
                    break;
                }
        FCache.insert(label, name);
        return name;
    }

private:
    std::vector<std::pair<QString, PortSpec>> FPlan;
    QHash<QString, QString> FCache;
};

// The newline keeps the two parts apart: bus "A1" with number 2 and bus "A" with number 12 would
// otherwise both give "A12".
QString Key(const QString& bus, int number) {
    return bus + u'\n' + QString::number(number);
}

// What the newest entry that wrote each reader left it holding, by "bus\nnumber".
struct Verified {
    // Points into the history given to NewestWrites, which must outlive this.
    const JournalEntry* entry = nullptr;
    std::optional<Block> block; // as read back after the write, or found as wanted
};

// Relies on the history being newest first: the first entry met for a reader is kept and later
// ones are passed over. An undone entry does not count, so if entry 9 is undone and entry 5 also
// names the reader, entry 5 speaks for it.
QHash<QString, Verified> NewestWrites(const DoorPlan& plan,
                                      const std::vector<JournalEntry>& history) {
    BusMatch match(plan);
    QHash<QString, Verified> newest;
    for (const JournalEntry& e : history) {
        if (e.undoneBy != 0)
            continue;
        for (const JournalReader& r : e.readers) {
            // A renumbered reader is filed where it answers now: one moved from 1 to 42 counts for
            // the door at 42.
            const int number = r.renumberedTo != 0 ? r.renumberedTo : r.reader;
            const QString key = Key(match.NameOf(r.bus), number);
            if (newest.contains(key))
                continue;
            // Recorded even when no block can be filled in, as for a write without a read-back.
            // The empty block then hides older entries, so an earlier success cannot vouch for a
            // reader whose newest entry verified nothing.
            Verified v{&e, std::nullopt};
            if (r.status == ReaderStatus::Written && r.after)
                v.block = r.after;
            else if (r.status == ReaderStatus::Unchanged)
                v.block = r.after ? r.after : std::optional(r.before);
            newest.insert(key, v);
        }
    }
    return newest;
}

// Needs v.reader and v.door set. The order of the tests matters: with several readers at one
// number, neither model nor settings can be pinned to one of them, and settings are compared only
// once the model fits and a block was read.
void Judge(DoorVerdict& v, const DoorGroup& group, const QHash<QString, Verified>& newest) {
    const FoundReader& r = *v.reader;
    const Door& d = v.door;
    if (r.several) {
        v.state = DoorState::Several;
        v.reason = QStringLiteral("several readers answer at %1").arg(d.number);
    } else if (d.model && *d.model != r.model) {
        v.state = DoorState::WrongModel;
        v.reason =
            QStringLiteral("a %1 answers, %2 planned").arg(ModelName(r.model), ModelName(*d.model));
    } else if (!r.block) {
        v.state = DoorState::NotReached;
        v.reason = "its settings could not be read: " + r.error;
    } else if (v.differences = ProfileDifferences(*r.block, group.profile, group.advanced);
               !v.differences.empty()) {
        v.state = DoorState::Differs;
        QStringList parts;
        for (const Difference& x : v.differences)
            parts << QStringLiteral("%1 %2, %3 wants %4")
                         .arg(x.param->name)
                         .arg(x.have)
                         .arg(TerminalText(group.name))
                         .arg(x.want);
        v.reason = parts.join("; ");
    } else {
        // The newest entry must have left a block, that block must belong to the reader answering
        // now, and it must already have held the group's settings. A swapped reader or a group
        // changed since that entry therefore makes the door unverified, even if the settings read
        // now are right.
        const auto it = newest.constFind(Key(d.bus, d.number));
        const bool verified = it != newest.cend() && it->block &&
                              SameReader(*it->block, *r.block) &&
                              ProfileDifferences(*it->block, group.profile, group.advanced).empty();
        if (!verified) {
            v.state = DoorState::Unverified;
            v.reason = "holds its group's settings, but no journal entry has verified it";
            return;
        }
        v.state = DoorState::Done;
        v.entry = it->entry->id;
        // An entry without a finishing time is dated by its start.
        v.verifiedAt =
            it->entry->finishedAt.isEmpty() ? it->entry->startedAt : it->entry->finishedAt;
        v.verifiedBy = it->entry->operatorName;
    }
}

} // namespace

const char* DoorStateName(DoorState state) {
    return kStateNames[static_cast<size_t>(state)];
}

std::optional<DoorState> DoorStateFromName(const QString& name) {
    for (size_t i = 0; i < kDoorStateCount; ++i)
        if (name == QLatin1String(kStateNames[i]))
            return static_cast<DoorState>(i);
    return std::nullopt;
}

int DoorCheck::Count(DoorState state) const {
    return int(std::count_if(doors.begin(), doors.end(),
                             [&](const DoorVerdict& v) { return v.state == state; }));
}

DoorCheck JudgeDoors(const DoorPlan& plan, const PlanFindings& found,
                     const std::vector<JournalEntry>& history) {
    // If two findings share a bus and number, the later one replaces the earlier.
    QHash<QString, const FoundReader*> at;
    for (const FoundReader& r : found.readers)
        at.insert(Key(r.bus, r.number), &r);
    const QHash<QString, Verified> newest = NewestWrites(plan, history);
    DoorCheck check;
    for (const Door& d : plan.doors) {
        DoorVerdict v;
        v.door = d;
        // Tested before the reader lookup, so a door on a lost bus is not reported as missing.
        if (auto lost = found.lost.find(d.bus); lost != found.lost.end()) {
            v.state = DoorState::NotReached;
            v.reason = "its bus was not reached: " + lost->second;
        } else if (const FoundReader* r = at.value(Key(d.bus, d.number))) {
            v.reader = *r;
            Judge(v, *plan.Group(d.group), newest);
        } else {
            v.state = DoorState::Missing;
            v.reason = QStringLiteral("no reader answers at %1").arg(d.number);
        }
        check.doors.push_back(std::move(v));
    }
    // Going bus by bus keeps each bus's unplanned readers next to one another, in the plan's order
    // and by number within a bus. DoorSummary needs these unbroken runs to name each bus once.
    for (const PlanBus& b : plan.buses) {
        std::vector<UnplannedReader> onBus;
        for (const FoundReader& r : found.readers)
            if (r.bus == b.name && !plan.DoorAt(r.bus, r.number))
                onBus.push_back({r.bus, r.number, r.model});
        std::sort(
            onBus.begin(), onBus.end(),
            [](const UnplannedReader& x, const UnplannedReader& y) { return x.number < y.number; });
        check.unplanned.insert(check.unplanned.end(), onBus.begin(), onBus.end());
    }
    return check;
}

// Done leads even at zero; the other states follow in the enum's order and are left out when no
// door has them.
QString DoorSummary(const DoorCheck& check) {
    QStringList parts{QStringLiteral("%1 of %2 doors done")
                          .arg(check.Count(DoorState::Done))
                          .arg(check.doors.size())};
    for (size_t i = 0; i < kDoorStateCount; ++i) {
        const auto state = static_cast<DoorState>(i);
        if (state == DoorState::Done)
            continue;
        if (const int n = check.Count(state); n > 0)
            parts << QStringLiteral("%1 %2").arg(n).arg(kStateNames[i]);
    }
    if (!check.unplanned.empty()) {
        // "at 19, 21 on Riser A and 7 on Riser B"
        QStringList buses;
        // The inner loop moves the index past a whole run of one bus, so the outer one has no step
        // of its own. Readers 19 and 21 on Riser A, then 7 on Riser B, take two rounds.
        for (size_t i = 0; i < check.unplanned.size();) {
            const QString& bus = check.unplanned[i].bus;
            QStringList numbers;
            for (; i < check.unplanned.size() && check.unplanned[i].bus == bus; ++i)
                numbers << QString::number(check.unplanned[i].number);
            buses << numbers.join(", ") + " on " + bus;
        }
        const size_t n = check.unplanned.size();
        // Both texts go into one call, so a percent sign in a bus name is not taken for a
        // placeholder.
        parts << QStringLiteral("%1 unplanned reader%2 at %3")
                     .arg(n)
                     .arg(n == 1 ? "" : "s", buses.join(" and "));
    }
    return parts.join("; ");
}

QString IdentityText(const Block& block) {
    QStringList words;
    // Padded with zeros to four hex digits, so 0x2b reads "002b".
    for (uint16_t w : OwnWords(block))
        words << QStringLiteral("%1").arg(w, 4, 16, QChar(u'0'));
    return words.join(u' ');
}

} // namespace zel::commission

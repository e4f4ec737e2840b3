/*
 * Restores backed-up reader settings in three stages: it chooses which backed-up readers go to
 * which bus, plans each one by probing and reading it, then writes the blocks that differ.
 * ChooseRestore gives targets per bus, PlanRestore turns one bus's targets into steps, and
 * ExecuteRestore carries those steps out and updates their status. Planning sends probes and reads
 * but no writes, so a caller can show the steps before going on. Targets and steps point into the
 * backup's reader list, which must stay alive and unmoved until they are done with.
 */
#include "reader/Restore.h"

#include <algorithm>
#include <array>

namespace zel::commission {

namespace {

// A backed-up bus and the port that reaches it now.
struct BusPair {
    // The key its readers are filed under in the backup, which may differ from the port's own name
    // when the converter has moved.
    QString backupBus;
    PortSpec port;
};

// The bus as a port, resolved so that two spellings of one bus are seen as one.
std::optional<PortSpec> PortOf(const QString& bus, QString& error) {
    QString why;
    // `why` serves both calls, but only a parse failure reaches `error`; an unresolved port is
    // still returned.
    auto port = ParsePort(bus, why);
    if (!port)
        error = "buses: '" + bus + "' is no bus that can be opened: " + why;
    else
        ResolvePort(*port, why); // a name that does not resolve fails when it is opened
    return port;
}

// A backup that names one bus twice would have its readers written twice.
bool NamesOneBusTwice(const Backup& backup, QString& error) {
    std::vector<std::pair<QString, PortSpec>> seen;
    for (const QString& b : backup.buses) {
        QString ignored;
        const auto port = PortOf(b, ignored);
        // A name that does not parse is passed over here; PairBuses reports it if that bus has to
        // be opened.
        if (!port)
            continue;
        for (const auto& [name, earlier] : seen)
            if (SameBus(earlier, *port)) {
                error = "buses: '" + name + "' and '" + b +
                        "' are one bus; the backup is refused rather than restored twice";
                return true;
            }
        seen.emplace_back(b, *port);
    }
    return false;
}

// A `from` above zero overrides the reader list; with neither given, every reader is wanted.
bool Wanted(const RestoreSelection& s, int reader) {
    if (s.from > 0)
        return reader == s.from;
    return s.readers.empty() ||
           std::find(s.readers.begin(), s.readers.end(), reader) != s.readers.end();
}

bool HoldsWanted(const Backup& backup, const QString& bus, const RestoreSelection& s) {
    return std::any_of(backup.readers.begin(), backup.readers.end(),
                       [&](const BackupReader& r) { return r.bus == bus && Wanted(s, r.reader); });
}

// Without -p, each backed-up bus that holds a reader asked for is opened as it was named.
std::optional<std::vector<BusPair>> PairBuses(const Backup& backup, const RestoreSelection& s,
                                              QString& error) {
    std::vector<BusPair> pairs;
    if (s.ports.empty()) {
        for (const QString& b : backup.buses) {
            // Tested before the name is parsed, so a bus with nothing to restore cannot fail the
            // restore by its name.
            if (!HoldsWanted(backup, b, s))
                continue;
            const auto port = PortOf(b, error);
            if (!port)
                return std::nullopt;
            pairs.push_back({b, *port});
        }
        return pairs;
    }
    for (const PortSpec& p : s.ports) {
        std::optional<QString> match;
        for (const QString& b : backup.buses) {
            QString ignored;
            const auto known = PortOf(b, ignored);
            // The text is compared as well as the port, so a backed-up name that no longer parses
            // can still be matched by its label.
            if (b == p.label || (known && SameBus(*known, p)))
                match = b;
        }
        // One bus backed up, one given: its converter has moved.
        if (!match && backup.buses.size() == 1 && s.ports.size() == 1)
            match = backup.buses.front();
        if (!match) {
            error = "-p " + p.label + ": the backup holds no such bus (it holds " +
                    backup.buses.join(", ") + ")";
            return std::nullopt;
        }
        pairs.push_back({*match, p});
    }
    return pairs;
}

// Restores one backed-up reader to another number: with from 3 and to 7, the target is reader 7
// with the record of reader 3 as its source. Exactly one of the paired buses must hold the record,
// since two would leave the source ambiguous.
std::optional<std::vector<RestoreBus>> ChooseFrom(const Backup& backup,
                                                  const std::vector<BusPair>& pairs,
                                                  const RestoreSelection& s, QString& error) {
    std::vector<RestoreBus> hits;
    QStringList where;
    for (const BusPair& p : pairs)
        if (const BackupReader* r = FindBackupReader(backup, p.backupBus, s.from)) {
            hits.push_back({p.port, {{s.to, r}}});
            where << p.backupBus;
        }
    if (hits.empty())
        error = QStringLiteral("--from %1: the backup holds no reader %1").arg(s.from);
    else if (hits.size() > 1)
        error = QStringLiteral("--from %1: the backup holds reader %1 on %2; choose the bus "
                               "with -p")
                    .arg(s.from)
                    .arg(where.join(" and "));
    else
        return hits;
    return std::nullopt;
}

RestoreStep PlanOne(ReaderBus& bus, const RestoreTarget& t, const RestoreChoice& choice,
                    uint32_t probeMs) {
    RestoreStep s;
    s.reader = t.reader;
    s.source = t.source;
    const auto hit = bus.Session().Probe(t.reader, choice.model, probeMs);
    if (!hit) {
        // With the link down, silence says nothing about the reader. The distinction matters
        // later: PlanRestore considers absent readers for a second probe, but not those marked not
        // done.
        s.status = bus.Session().LinkLost() ? ReaderStatus::NotDone : ReaderStatus::Absent;
        return s;
    }
    s.model = hit->model;
    s.rttMs = hit->rttMs;
    const ReadOutcome read = bus.Session().Read(t.reader);
    if (!read.ok) {
        s.status = ReaderStatus::Failed;
        s.error = read.error;
        return s;
    }
    s.before = read.block;
    // A whole restore starts from the backup's bytes and so would replace the layout too;
    // settings-only starts from the reader's own block and needs no match.
    const uint16_t held = LayoutType(read.block), backedUp = LayoutType(t.source->block);
    if (!choice.settingsOnly && held != backedUp) {
        s.status = ReaderStatus::Failed;
        s.error = "it holds layout type " + QString::number(held) + ", the backup " +
                  QString::number(backedUp) +
                  ": not overwritten whole (--settings-only writes the settings by name)";
        return s;
    }
    if (!choice.settingsOnly && !SameReader(read.block, t.source->block)) {
        s.status = ReaderStatus::Failed;
        s.error = QStringLiteral("reader %1 is not the reader backed up as %2: not restored "
                                 "(--settings-only writes only its settings)")
                      .arg(t.reader)
                      .arg(t.source->reader);
        return s;
    }
    s.want = RestoredBlock(read.block, t.source->block, choice);
    s.changes = BlockDifferences(s.before, s.want);
    s.otherBytes = OtherBytesDiffering(s.before, s.want);
    // Compared with the backup, not with `want`: there the advanced settings already carry the
    // reader's values, so what was held back would not show.
    if (!choice.advanced)
        for (const Difference& d : BlockDifferences(s.before, t.source->block))
            if (d.param->advanced)
                s.advancedKept.push_back(d);
    // The whole blocks are compared, not `changes`, so a difference in bytes that belong to no
    // named setting still counts.
    s.status = s.want == s.before ? ReaderStatus::Unchanged : ReaderStatus::Differs;
    if (s.status == ReaderStatus::Unchanged)
        s.after = s.before;
    return s;
}

void WriteOne(ReaderBus& bus, RestoreStep& s) {
    const WriteOutcome w = bus.Session().WriteVerified(s.reader, s.want);
    s.error = w.error;
    s.readBack = w.words;
    s.status = w.Result();
    // A mismatch also records what the reader now holds; after a failed write `after` stays as it
    // was, because nothing was read back.
    if (const std::optional<Block> held = w.Held())
        s.after = held;
}

} // namespace

std::optional<std::vector<RestoreBus>>
ChooseRestore(const Backup& backup, const RestoreSelection& selection, QString& error) {
    if (NamesOneBusTwice(backup, error))
        return std::nullopt;
    const auto pairs = PairBuses(backup, selection, error);
    if (!pairs)
        return std::nullopt;
    if (selection.from > 0)
        return ChooseFrom(backup, *pairs, selection, error);
    std::vector<RestoreBus> buses;
    for (const BusPair& p : *pairs) {
        RestoreBus bus{p.port, {}};
        for (const BackupReader& r : backup.readers)
            if (r.bus == p.backupBus && Wanted(selection, r.reader))
                bus.targets.push_back({r.reader, &r});
        std::sort(
            bus.targets.begin(), bus.targets.end(),
            [](const RestoreTarget& a, const RestoreTarget& b) { return a.reader < b.reader; });
        // A port given with -p is paired without checking that it holds a wanted reader, so its
        // list can be empty here.
        if (!bus.targets.empty())
            buses.push_back(std::move(bus));
    }
    if (buses.empty()) {
        error = selection.readers.empty()
                    ? QStringLiteral("the backup holds no reader on these buses")
                    : QStringLiteral("-a: the backup holds none of these readers on these buses");
        return std::nullopt;
    }
    return buses;
}

// The base block decides the bytes no setting names; the loop then decides the settings. Say the
// backup holds 7 and the reader 5: an ordinary setting becomes 7 either way, an advanced one stays
// 5 unless `advanced` is chosen. Without the loop, a whole restore would overwrite advanced
// settings unasked.
Block RestoredBlock(const Block& have, const Block& backedUp, const RestoreChoice& choice) {
    Block out = choice.settingsOnly ? have : backedUp;
    for (const ParamSpec& p : kParamSpecs) {
        const bool fromBackup = choice.advanced || !p.advanced;
        SetSetting(out, p, SettingValue(fromBackup ? backedUp : have, p));
    }
    return out;
}

std::vector<Difference> BlockDifferences(const Block& have, const Block& want) {
    std::vector<Difference> out;
    for (const ParamSpec& p : kParamSpecs)
        if (SettingValue(have, p) != SettingValue(want, p))
            out.push_back({&p, SettingValue(have, p), SettingValue(want, p)});
    return out;
}

std::vector<int> OtherBytesDiffering(const Block& have, const Block& want) {
    std::array<bool, kBlockSize> named{};
    // A setting takes two bytes: offset 10 marks bytes 10 and 11. Offsets must therefore stay
    // below the block's last byte.
    for (const ParamSpec& p : kParamSpecs)
        named[p.offset] = named[p.offset + 1] = true;
    std::vector<int> out;
    for (size_t i = 0; i < kBlockSize; ++i)
        if (!named[i] && have[i] != want[i])
            out.push_back(static_cast<int>(i));
    return out;
}

std::vector<RestoreStep> PlanRestore(ReaderBus& bus, const std::vector<RestoreTarget>& targets,
                                     const RestoreChoice& choice, const RestoreHooks& hooks) {
    std::vector<RestoreStep> steps;
    for (const RestoreTarget& t : targets) {
        if (hooks.stopped && hooks.stopped()) {
            // A stopped plan still adds a step for each remaining target, because the second pass
            // below pairs steps[i] with targets[i].
            RestoreStep notDone;
            notDone.reader = t.reader;
            notDone.source = t.source;
            steps.push_back(notDone);
            continue;
        }
        steps.push_back(PlanOne(bus, t, choice, choice.timeoutMs));
        // Reports whether the reader answered the probe, so one that answered but failed its read
        // or a check counts as true.
        if (hooks.probed)
            hooks.probed(steps.back().status != ReaderStatus::Absent &&
                         steps.back().status != ReaderStatus::NotDone);
    }
    // Readers that answered after a short limit are probed again with the protocol's.
    std::vector<int> missed;
    for (const RestoreStep& s : steps)
        if (s.status == ReaderStatus::Absent)
            missed.push_back(s.reader);
    const bool stopped = hooks.stopped && hooks.stopped();
    const std::vector<int> late =
        stopped ? std::vector<int>{} : bus.LateAmong(missed, choice.timeoutMs);
    // The new step replaces the old one whole. With a 100 ms limit, a reader that takes 180 ms is
    // absent at first and can be found now, within 500 ms.
    for (size_t i = 0; i < steps.size(); ++i)
        if (std::find(late.begin(), late.end(), steps[i].reader) != late.end())
            steps[i] = PlanOne(bus, targets[i], choice, kProtocolProbeMs);
    return steps;
}

// Acts on steps that differ and leaves the others alone. Without `go`, or once stopped, they keep
// that status, meaning planned but not written. `stopped` is asked before each write, so a write
// under way is completed with its read-back.
void ExecuteRestore(ReaderBus& bus, std::vector<RestoreStep>& steps, bool go,
                    const std::function<bool()>& stopped) {
    for (RestoreStep& s : steps) {
        if (s.status != ReaderStatus::Differs)
            continue;
        // Checked before `go`, so a lost link marks the remaining differing steps as not done even
        // in a dry run.
        if (bus.Session().LinkLost())
            s.status = ReaderStatus::NotDone;
        else if (go && !(stopped && stopped()))
            WriteOne(bus, s);
    }
}

} // namespace zel::commission

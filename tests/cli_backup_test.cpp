// Backups, restore and undo: zelctl as a process against a bus served in this process, so that
// what each reader really holds (its whole block) is read from the bus itself. Every test keeps
// its backups in its own $XDG_DATA_HOME.
#include "CliHarness.h"
#include "TestSupport.h"
#include "files/BackupFile.h"
#include "journal/BusLock.h"
#include "journal/Journal.h"
#include "protocol/Frame.h"
#include "protocol/ParamTable.h"
#include "sim/SimBus.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <map>
#include <sys/mount.h>
#include <unistd.h>

using namespace zel;
using zel::sim::Model;
using zel::sim::SimBus;
using zel::test::LeWord;
using zel::test::SetLeWord;

namespace {

// Most runs pass this to keep the suite quick. The signal test leaves it out because its readers
// answer 60 ms late, and the late-reader test passes it on purpose against a reader delayed by 300
// ms.
const QString kFast = "--timeout=40";
using Block = std::array<uint8_t, reader::kParamsSize>;

// Byte offset of a setting's word in the parameter block, for LeWord and SetLeWord. The name must
// be one that FindParam knows, because the result is dereferenced unchecked.
size_t At(const char* setting) {
    return FindParam(setting)->offset;
}

// Finds a reader's row in the JSON a run printed, taking the first match. With no such row the
// result is an empty object, whose fields read as "" or 0, so the caller's comparison fails
// instead of crashing.
QJsonObject RowOf(const CliResult& r, int reader) {
    for (const QJsonValue& v : r.Json().value("readers").toArray())
        if (v.toObject().value("reader").toInt() == reader)
            return v.toObject();
    return {};
}

// Two upper-case digits for each byte, so a 64-byte block gives 128 characters. Tests compare this
// text directly with the "block" value of a backup file, so the case of the digits matters.
QString HexOf(const Block& block) {
    return QByteArray(reinterpret_cast<const char*>(block.data()), block.size()).toHex().toUpper();
}

// Each test gets a new fixture, so buses, files and journals never carry over from one test to the
// next. zelctl reaches the bus over TCP, while the test reads and changes the same readers
// directly through bus.Params().
class Backups : public ::testing::Test {
protected:
    void SetUp() override {
        bus.exposureDelayMs = 20;
        // Replaces the value main() set for the whole run, but only in the environment handed to
        // zelctl; this process keeps its own. JournalPath() relies on the same "data" directory.
        env.insert("XDG_DATA_HOME", dir.filePath("data"));
    }
    // Adds fault-free readers, then starts listening. A test that needs faulty readers adds them
    // with bus.AddReader() first and may call Serve({}) just to listen. Port 0 lets the system
    // pick a free port, so Port() means something only after this call.
    void Serve(std::initializer_list<int> numbers) {
        for (const int n : numbers)
            bus.AddReader({n, Model::Both, {}});
        ASSERT_TRUE(bus.ListenTcp("127.0.0.1", 0)) << bus.ErrorText();
    }
    QString Port() const { return QStringLiteral("127.0.0.1:%1").arg(bus.TcpPort()); }
    // Passes env as it stands at the call, so a test can redirect the data directory between two
    // runs. A caller that gives `running` gets the live process through it while Run is still
    // busy, which lets a bus.onLog callback signal or kill zelctl at a chosen moment.
    CliResult Run(const QStringList& args, QProcess** running = nullptr) {
        return RunServing(args, env, {}, running);
    }

    QString File(const QString& name) const { return dir.filePath(name); }
    // Replaces any file of that name. The file is closed when f goes out of scope, so its bytes
    // are on disk before a later Run starts zelctl.
    void Write(const QString& name, const QByteArray& bytes) const {
        QFile f(File(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // A file that cannot be opened reads as empty, just like a file with no content.
    QByteArray Read(const QString& path) const {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Wraps a JSON object of settings in the profile envelope and returns the path. Calls share
    // the name p.json by default, so each one overwrites the last, and a test that later passes
    // File("p.json") gets the most recent profile.
    QString Profile(const QByteArray& parameters, const QString& name = "p.json") {
        Write(name,
              R"({"format": "zel-profile", "schemaVersion": 1, "parameters": )" + parameters + "}");
        return File(name);
    }
    // Copies the blocks, so later writes on the bus do not alter the saved state. Each number must
    // belong to a reader on the bus, since the pointer from Params() is dereferenced.
    std::map<int, Block> Blocks(std::initializer_list<int> numbers) {
        std::map<int, Block> blocks;
        for (const int n : numbers)
            blocks[n] = *bus.Params(n);
        return blocks;
    }
    // Counts the requests with command byte 0xF1, the parameter write, since the bus was made or
    // ClearRequests() was last called. Tests therefore compare a count taken before a run with one
    // taken after it. The cast matters where the element is a signed char, which would hold 0xF1
    // as -15 and never match.
    int Writes() const {
        int n = 0;
        for (const Bytes& r : bus.Requests())
            n += static_cast<uint8_t>(r[frame::kCommandAt]) == 0xF1;
        return n;
    }
    QString JournalPath() const { return dir.filePath("data/zel-setup/journal.sqlite"); }

    SimBus bus;
    QTemporaryDir dir;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
};

} // namespace

// Restores in two stages from one backup: first without --advanced, which must leave
// WIEGAND_FORMAT as the apply set it, then with it, which must give back the exact former blocks.
// A last run must find nothing left to change.
TEST_F(Backups, BackupThenAnotherProfileThenRestoreGivesEveryReaderItsExactFormerBlock) {
    Serve({1, 2, 3});
    SetLeWord(*bus.Params(2), At("SECURITY_LEVEL"), 8);
    SetLeWord(*bus.Params(3), At("WIEGAND_FORMAT"), 26);
    const auto former = Blocks({1, 2, 3});
    // The range includes number 4, which no reader has; an empty number in the range must not turn
    // the backup into a failure.
    const CliResult backup = Run({"backup", "-p", Port(), "-a", "1-4", kFast, "-o",
                                  File("site.json"), "--site", "Depot 4", "--format", "json"});
    ASSERT_EQ(backup.code, 0) << backup.err.toStdString();
    // Checks the file against the published schema with an independent validator, which needs
    // python3 with the jsonschema package. The schema itself is checked first. An exception in the
    // script makes python exit non-zero, and its text then appears in the failure message.
    const CliResult valid = RunProgram(
        "python3", {"-c", R"(
import json, sys, jsonschema
schema = json.load(open(sys.argv[1]))
jsonschema.Draft202012Validator.check_schema(schema)
jsonschema.validate(json.load(open(sys.argv[2])), schema, cls=jsonschema.Draft202012Validator)
)",
                    QStringLiteral(ZEL_SOURCE_DIR "/docs/backup.schema.json"), File("site.json")});
    EXPECT_EQ(valid.code, 0) << valid.err.toStdString();
    const QJsonObject file = QJsonDocument::fromJson(Read(File("site.json"))).object();
    EXPECT_EQ(file.value("site").toString(), "Depot 4");
    // former.at() throws for a reader number that was not on the bus, so an invented row cannot
    // pass.
    for (const QJsonValue& v : file.value("readers").toArray()) {
        const QJsonObject r = v.toObject();
        EXPECT_EQ(r.value("block").toString(), HexOf(former.at(r.value("reader").toInt())))
            << "the whole block, the words no setting names included";
    }

    // Another profile, advanced settings included, and a word no setting names drifts.
    const CliResult apply = Run({"apply", Profile(R"({"SECURITY_LEVEL": 2, "WIEGAND_FORMAT": 34})"),
                                 "-p", Port(), "-a", "1-3", kFast, "--yes", "--advanced"});
    ASSERT_EQ(apply.code, 0) << apply.err.toStdString();
    (*bus.Params(1))[50] ^= 0xFF;

    // No port is given: restore takes the bus from the backup file.
    const CliResult plain = Run({"restore", File("site.json"), kFast, "--yes", "--format", "json"});
    EXPECT_EQ(plain.code, 0) << plain.err.toStdString();
    // Reader 1 was backed up at level 5 and the profile set 2. Byte 50 was inverted by hand, so it
    // surely differs, and it must come back although no setting names it. WIEGAND_FORMAT is
    // missing from the list because it is held back without --advanced.
    EXPECT_EQ(RowOf(plain, 1).value("changes").toString(),
              "SECURITY_LEVEL 2 -> 5, bytes 50 (no setting)");
    EXPECT_TRUE(plain.err.contains("reader 003: advanced settings kept as the reader holds them "
                                   "without --advanced: WIEGAND_FORMAT 34 (backup 26)"))
        << plain.err.toStdString();
    // The expected block is the backed-up one with a single word changed: the 34 the profile
    // wrote, which stays until --advanced is given.
    for (const auto& [n, block] : former) {
        Block kept = block;
        SetLeWord(kept, At("WIEGAND_FORMAT"), 34);
        EXPECT_EQ(*bus.Params(n), kept) << "reader " << n << ": all but the advanced settings";
    }

    // After the plain restore WIEGAND_FORMAT is the only word still different on each reader, so
    // all three must report a write of their own.
    const CliResult full =
        Run({"restore", File("site.json"), kFast, "--yes", "--advanced", "--format", "json"});
    EXPECT_EQ(full.code, 0) << full.err.toStdString();
    for (const auto& [n, block] : former) {
        EXPECT_EQ(*bus.Params(n), block) << "reader " << n;
        EXPECT_EQ(RowOf(full, n).value("status").toString(), "written");
        EXPECT_EQ(RowOf(full, n).value("verification").toString(), "verified");
    }
    // The blocks now equal the backup, so the same command must recognise all three readers as
    // unchanged.
    const CliResult again = Run({"restore", File("site.json"), kFast, "--yes", "--advanced"});
    EXPECT_EQ(again.code, 0);
    EXPECT_TRUE(again.err.contains("restore: 3 unchanged")) << again.err.toStdString();
}

TEST_F(Backups, ABackupStoppedBySignalLeavesTheFormerFileAsItWas) {
    // Each reply 60 ms late: the scan of eight readers takes over a second.
    zel::sim::Faults slow;
    slow.delayMs = 60;
    // Added by hand because Serve() gives its readers no faults.
    for (int n = 1; n <= 8; ++n)
        bus.AddReader({n, Model::Both, slow});
    ASSERT_TRUE(bus.ListenTcp("127.0.0.1", 0)) << bus.ErrorText();
    const QByteArray former = "the former backup of the whole site\n";
    Write("site.json", former);
    // The exit codes follow the shell convention of 128 plus the signal number: SIGINT is 2,
    // giving 130, and SIGTERM is 15, giving 143.
    const struct {
        int signal;
        int code;
    } cases[] = {{SIGINT, 130}, {SIGTERM, 143}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.signal);
        QProcess* running = nullptr;
        bool sent = false;
        // Once a reader has been read whole, so that half a site is there to be written.
        bus.onLog = [&](const std::string& line) {
            // Acts on the first parameter read (F0) only. `running` is null until the process has
            // been started, and `sent` stops later log lines from signalling it again.
            if (sent || !running || line.find(": F0 ") == std::string::npos)
                return;
            sent = true;
            ::kill(static_cast<pid_t>(running->processId()), c.signal);
        };
        // Runs without kFast, since a 40 ms limit is shorter than these readers' 60 ms delay. The
        // run is still in progress when the callback sends the signal.
        const CliResult r =
            Run({"backup", "-p", Port(), "-a", "1-8", "-o", File("site.json")}, &running);
        // The callback refers to locals of this loop pass, so it must be gone before they are.
        bus.onLog = nullptr;
        // Without a signal sent, the exit code and the untouched file would prove nothing, so the
        // test stops here.
        ASSERT_TRUE(sent) << r.err.toStdString();
        EXPECT_EQ(r.code, c.code) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains("no file written")) << r.err.toStdString();
        EXPECT_EQ(Read(File("site.json")).toStdString(), former.toStdString())
            << "half a site never replaces a whole one";
    }
}

// The reader's fault alters byte 6 of what it stores. Only reading the block back can show this,
// so the run must end as a mismatch with its own exit code, 3, and not as written.
TEST_F(Backups, RestoringAReaderThatStoresSomethingElseIsAMismatch) {
    bus.AddReader({4, Model::Both, {.wrongStore = 6}});
    Serve({});
    ASSERT_EQ(Run({"backup", "-p", Port(), "-a", "4", kFast, "-o", File("b.json")}).code, 0);
    // Moves the reader away from its backup; otherwise restore would find it unchanged and send no
    // write to verify.
    SetLeWord(*bus.Params(4), At("SECURITY_LEVEL"), 9);
    const CliResult r = Run({"restore", File("b.json"), kFast, "--yes", "--format", "json"});
    EXPECT_EQ(r.code, 3) << r.err.toStdString();
    EXPECT_EQ(RowOf(r, 4).value("status").toString(), "mismatch");
    EXPECT_EQ(RowOf(r, 4).value("verification").toString(), "mismatch");
    // The message names the differing byte with both values: 05 was sent from the backup and 04
    // came back.
    EXPECT_TRUE(r.err.contains("byte 6: sent 05, read 04")) << r.err.toStdString();
}

// Starts from a good backup and damages it in one way per case. Each damaged file must be refused
// with exit code 8 and a message that leads to the exact key.
TEST_F(Backups, ABackupThatIsNotExactlyOneIsRefusedNamingTheKeyBeforeAnythingIsSent) {
    Serve({1, 2});
    ASSERT_EQ(Run({"backup", "-p", Port(), "-a", "1-2", kFast, "-o", File("b.json")}).code, 0);
    const QByteArray good = Read(File("b.json"));
    const QJsonObject root = QJsonDocument::fromJson(good).object();
    const QJsonArray readers = root.value("readers").toArray();
    // Works on a copy of the parsed backup with one top-level key set, so the cases cannot affect
    // each other.
    const auto with = [&root](const QString& key, const QJsonValue& v) {
        QJsonObject o = root;
        o.insert(key, v);
        return QJsonDocument(o).toJson();
    };
    // The same for one key of one reader. The object taken from the array is a copy, so it has to
    // be put back before the list goes into the file.
    const auto withReader = [&](int i, const QString& key, const QJsonValue& v) {
        QJsonArray list = readers;
        QJsonObject r = list[i].toObject();
        r.insert(key, v);
        list[i] = r;
        return with("readers", list);
    };
    // The settings of the second reader claim level 9 while its block still holds 5. The file
    // states both, and they must agree.
    QJsonObject wrongLevel = readers[1].toObject().value("parameters").toObject();
    wrongLevel.insert("SECURITY_LEVEL", 9);
    QJsonArray twice = readers;
    // A third entry that repeats the first, hence readers[2] and readers[0] in the expected
    // message.
    twice.append(readers[0]);
    const QString block = readers[0].toObject().value("block").toString();
    // Start of the "block" key of the second reader. Cutting 30 characters further on passes the
    // key and the opening quote and ends among the 128 digits, so the error must name
    // readers[1].block.
    const qsizetype secondBlock = good.indexOf("\"block\"", good.indexOf("\"block\"") + 1);
    // The truncated file and the doubled key are made from the text, because a QJsonObject can
    // hold neither. For the doubled key the closing brace is cut off and a second "site" is added.
    // Character positions in messages count from one: 127 good digits and an x give character 128.
    const struct {
        const char* name;
        QByteArray json;
        QString message;
    } cases[] = {
        {"truncated", good.left(secondBlock + 30),
         "truncated: the file ends inside readers[1].block"},
        {"empty", "", "truncated: the file is empty"},
        {"newer", with("schemaVersion", 2), "schemaVersion: 2 is newer than this zelctl reads (1)"},
        {"reader twice", with("readers", twice),
         "readers[2].reader: reader 1 of " + Port() + " is named twice (readers[0])"},
        {"short block", withReader(0, "block", block.left(126)),
         "readers[0].block: expected 128 hex digits (64 bytes), got 126 characters"},
        {"no hex", withReader(0, "block", block.left(127) + "x"),
         "readers[0].block: character 128 ('x') is no hex digit"},
        {"settings disagree", withReader(1, "parameters", wrongLevel),
         "readers[1].parameters.SECURITY_LEVEL: 9 disagrees with the block (5)"},
        {"layout disagrees", withReader(0, "layoutType", 3),
         "readers[0].layoutType: 3 disagrees with the block (2)"},
        {"unknown model", withReader(1, "model", "KR500"),
         "readers[1].model: expected KR300T or KR300/KR500"},
        {"unknown bus", withReader(0, "bus", "COM9"),
         "readers[0].bus: 'COM9' is none of the buses"},
        {"unknown key", withReader(1, "note", "spare"), "readers[1].note: unknown key"},
        {"key twice", good.left(good.lastIndexOf('}')) + ", \"site\": \"x\"}", "site: given twice"},
    };
    // Forgets the requests of the backup above, so the check after the loop sees only what the
    // refused restores sent.
    bus.ClearRequests();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Write("bad.json", c.json);
        const CliResult r = Run({"restore", File("bad.json"), kFast, "--yes"});
        EXPECT_EQ(r.code, 8);
        EXPECT_TRUE(r.err.contains(c.message)) << r.err.toStdString();
    }
    EXPECT_TRUE(bus.Requests().empty()) << "a refused backup sends nothing";
}

// Covers both uses of a backup on other hardware: a replacement under the same number with
// --settings-only, and another number with --from and --to. In both, the words that no setting
// names must stay the target's own.
TEST_F(Backups, SettingsOnlyLeavesTheNewReadersOwnWordsAlone) {
    Serve({7, 12});
    SetLeWord(*bus.Params(7), At("SECURITY_LEVEL"), 8);
    SetLeWord(*bus.Params(7), At("VERIFY_QUALITY"), 60);
    SetLeWord(*bus.Params(7), At("WIEGAND_SITE_CODE"), 77);
    const Block backedUp = *bus.Params(7);
    ASSERT_EQ(Run({"backup", "-p", Port(), "-a", "7,12", kFast, "-o", File("b.json")}).code, 0);

    // Reader 7 is replaced: new hardware with its own words and the factory's settings.
    Block fresh = *bus.Params(12);
    // Gives the new reader a site code unlike the backed-up 77, so that keeping it and restoring
    // it can be told apart.
    SetLeWord(fresh, At("WIEGAND_SITE_CODE"), 5);
    *bus.Params(7) = fresh;
    const CliResult r = Run({"restore", File("b.json"), "-a", "7", "--settings-only", kFast,
                             "--yes", "--format", "json"});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    // Starts from the new reader's block and takes only two words from the backup: level 8 and
    // quality 60. The site code stays 5, because it is an advanced setting and --advanced was not
    // given; the run reports it as kept.
    Block want = fresh;
    for (const char* s : {"SECURITY_LEVEL", "VERIFY_QUALITY"})
        SetLeWord(want, At(s), LeWord(backedUp, At(s)));
    EXPECT_EQ(*bus.Params(7), want) << "the settings, no advanced one, and its own other words";
    EXPECT_TRUE(r.err.contains("WIEGAND_SITE_CODE 5 (backup 77)")) << r.err.toStdString();

    // Reader 7's settings onto reader 12, advanced ones too.
    const Block own = *bus.Params(12);
    const CliResult onto = Run({"restore", File("b.json"), "--from", "7", "--to", "12",
                                "--advanced", kFast, "--yes", "--format", "json"});
    EXPECT_EQ(onto.code, 0) << onto.err.toStdString();
    EXPECT_EQ(RowOf(onto, 12).value("from").toInt(), 7);
    // With --advanced every setting in the table comes from reader 7, while the words outside the
    // table stay reader 12's.
    Block want12 = own;
    for (const ParamSpec& p : kParamSpecs)
        SetLeWord(want12, p.offset, LeWord(backedUp, p.offset));
    EXPECT_EQ(*bus.Params(12), want12);
    // Shows that the two readers differ outside the settings. If they did not, the check above
    // would also pass for a copy of the whole block.
    EXPECT_NE(*bus.Params(12), backedUp) << "reader 12 keeps the words no setting names";
}

// Looks into the journal at the moment the first write reaches the bus, then kills zelctl. The
// record must already be complete and must be enough for a later undo.
TEST_F(Backups, TheJournalEntryIsCommittedBeforeTheFirstWrite) {
    Serve({1, 2, 3, 4, 5});
    const auto former = Blocks({1, 2, 3, 4, 5});
    QProcess* running = nullptr;
    bool firstWrite = false;
    std::optional<commission::JournalEntry> kept;
    // This text is the failure message if the callback never reads an entry.
    QString why = "no entry when the first write arrived";
    bus.onLog = [&](const std::string& line) {
        if (firstWrite || line.find(": F1 ") == std::string::npos)
            return;
        // Set first, so that only the first write opens the journal and kills the process.
        firstWrite = true;
        // A separate connection in this process sees only what zelctl has committed, so an entry
        // in a transaction still open would not be found.
        commission::Journal journal(JournalPath());
        QString error;
        if (journal.Open().isEmpty())
            kept = journal.LastUndoable(why, error);
        if (running)
            running->kill(); // SIGKILL: no chance to finish anything
    };
    const CliResult apply = Run(
        {"apply", Profile(R"({"SECURITY_LEVEL": 7})"), "-p", Port(), "-a", "1-5", kFast, "--yes"},
        &running);
    bus.onLog = nullptr;
    ASSERT_TRUE(firstWrite);
    EXPECT_EQ(apply.code, -1) << "killed mid-apply";
    // Proves the kill came while readers were still to be written, so the undo below meets a
    // half-done apply.
    EXPECT_LT(Writes(), 5) << "the apply never ended";
    ASSERT_TRUE(kept.has_value()) << why.toStdString();
    EXPECT_EQ(kept->kind, commission::JournalKind::Apply);
    // The entry must list all five readers, including those the killed run never got to.
    ASSERT_EQ(kept->readers.size(), 5u);
    for (const commission::JournalReader& r : kept->readers)
        EXPECT_EQ(HexOf(r.before), HexOf(former.at(r.reader))) << "reader " << r.reader;

    // Some readers hold level 7 and others were never written; undo must leave both kinds with
    // their former blocks.
    const CliResult undo = Run({"undo", "--yes", kFast});
    EXPECT_EQ(undo.code, 0) << undo.err.toStdString();
    for (const auto& [n, block] : former)
        EXPECT_EQ(*bus.Params(n), block) << "reader " << n;
}

// Two applies are undone in turn. The first covers two buses and the second only one, so each undo
// must write exactly where its own operation did.
TEST_F(Backups, UndoGoesBackOneOperationAtATimeOnEveryBusItTouched) {
    Serve({1, 2});
    SimBus other;
    other.AddReader({5, Model::Both, {}});
    ASSERT_TRUE(other.ListenTcp("127.0.0.1", 0));
    const QString otherPort = QStringLiteral("localhost:%1").arg(other.TcpPort());
    // With an empty journal, undo is refused with exit code 2.
    const CliResult none = Run({"undo", "--yes"});
    EXPECT_EQ(none.code, 2);
    EXPECT_TRUE(none.err.contains("nothing to undo: ")) << none.err.toStdString();

    const CliResult dry = Run({"apply", Profile(R"({"SECURITY_LEVEL": 7})"), "-p", Port(), "-a",
                               "1-2", kFast, "--dry-run"});
    EXPECT_EQ(dry.code, 0);
    EXPECT_TRUE(Run({"history", "--format", "json"}).Json().value("entries").toArray().isEmpty())
        << "a dry run writes nothing, so it records nothing";

    const std::map<int, Block> original = Blocks({1, 2});
    const Block otherOriginal = *other.Params(5);
    // The range 1-5 is tried on both buses and finds readers 1 and 2 on one and 5 on the other,
    // hence the three readers recorded in a single entry.
    const CliResult first =
        Run({"apply", File("p.json"), "-p", Port(), "-p", otherPort, "-a", "1-5", kFast, "--yes",
             "--report", File("r.json"), "--format", "json"});
    ASSERT_EQ(first.code, 0) << first.err.toStdString();
    const qint64 firstId = first.Json().value("journalEntry").toInteger();
    EXPECT_GT(firstId, 0);
    EXPECT_TRUE(first.err.contains(
        QStringLiteral("apply of 3 reader(s) recorded as journal entry %1").arg(firstId)))
        << first.err.toStdString();
    EXPECT_EQ(QJsonDocument::fromJson(Read(File("r.json"))).object().value("backup").toString(),
              QStringLiteral("journal entry %1").arg(firstId));
    // The state between the two applies, level 7, which the first undo has to bring back.
    const auto afterFirst = Blocks({1, 2});
    const Block otherAfterFirst = *other.Params(5);

    // Addresses the first bus only and takes level 7 to 3. The profile file is overwritten here,
    // which is fine because the first apply has ended.
    const CliResult second = Run({"apply", Profile(R"({"SECURITY_LEVEL": 3})"), "-p", Port(), "-a",
                                  "1-2", kFast, "--yes", "--backup", File("mine.json")});
    ASSERT_EQ(second.code, 0) << second.err.toStdString();
    EXPECT_TRUE(QFile::exists(File("mine.json"))) << "--backup FILE exports the readers too";
    const QJsonArray history =
        Run({"history", "--format", "json"}).Json().value("entries").toArray();
    ASSERT_EQ(history.size(), 2);
    EXPECT_EQ(history[0].toObject().value("kind").toString(), "apply");
    EXPECT_EQ(history[1].toObject().value("id").toInteger(), firstId) << "newest first";

    // Takes level 3 back to 7. The run must not write to the second bus, which has no part in the
    // newest entry.
    const CliResult undo = Run({"undo", "--yes", kFast});
    EXPECT_EQ(undo.code, 0) << undo.err.toStdString();
    for (const auto& [n, block] : afterFirst)
        EXPECT_EQ(*bus.Params(n), block) << "reader " << n << ": as before the last apply";
    EXPECT_EQ(*other.Params(5), otherAfterFirst) << "the last apply never touched the other bus";

    // The next undo takes back the first apply, on both of its buses at once.
    const CliResult again = Run({"undo", "--yes", kFast});
    EXPECT_EQ(again.code, 0) << again.err.toStdString();
    for (const auto& [n, block] : original)
        EXPECT_EQ(*bus.Params(n), block) << "reader " << n;
    EXPECT_EQ(*other.Params(5), otherOriginal);
    // Both applies are taken back, and the undo runs themselves do not count as operations to
    // undo.
    const CliResult third = Run({"undo", "--yes"});
    EXPECT_EQ(third.code, 2);
    EXPECT_TRUE(third.err.contains("nothing to undo")) << third.err.toStdString();
}

// The level goes 5, 7, 3, 8 in three entries. Undoing to the oldest must return to the block from
// before it, not merely to the state one step back.
TEST_F(Backups, UndoToAnEntryGoesBackOverEveryLaterOperationAndADryRunLeavesItToBeUndone) {
    Serve({1});
    const Block original = *bus.Params(1);
    for (const int level : {7, 3, 8})
        ASSERT_EQ(
            Run({"apply", Profile(QStringLiteral(R"({"SECURITY_LEVEL": %1})").arg(level).toUtf8()),
                 "-p", Port(), "-a", "1", kFast, "--yes"})
                .code,
            0);
    const QJsonArray history =
        Run({"history", "--format", "json"}).Json().value("entries").toArray();
    ASSERT_EQ(history.size(), 3);
    // The history is newest first, so the last of the three entries is the first apply.
    const qint64 oldest = history[2].toObject().value("id").toInteger();
    // The dry run must neither write to the reader nor mark the entries as undone; the same --to
    // has to work again below.
    const CliResult dry = Run({"undo", "--to", QString::number(oldest), "--dry-run", kFast});
    EXPECT_EQ(dry.code, 0) << dry.err.toStdString();
    EXPECT_EQ(LeWord(*bus.Params(1), At("SECURITY_LEVEL")), 8) << "a dry run writes nothing";
    const CliResult undo = Run({"undo", "--to", QString::number(oldest), "--yes", kFast});
    EXPECT_EQ(undo.code, 0) << undo.err.toStdString();
    EXPECT_EQ(*bus.Params(1), original);
    // Undoing to the oldest entry also used up the two later ones, so nothing is left.
    EXPECT_EQ(Run({"undo", "--yes"}).code, 2);
}

TEST_F(Backups, AnApplyThatCannotRecordItsReadersWritesNothing) {
    Serve({1});
    // A regular file where the data directory should be. Nothing can be created beneath it, even
    // by root, whom directory permissions would not stop.
    Write("not-a-directory", "");
    env.insert("XDG_DATA_HOME", File("not-a-directory"));
    const CliResult r = Run({"apply", Profile(R"({"SECURITY_LEVEL": 7})"), "-p", Port(), "-a", "1",
                             kFast, "--yes", "--format", "json"});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains("nothing written")) << r.err.toStdString();
    EXPECT_EQ(Writes(), 0);
}

// Uses a tiny file system of its own to make the journal fail in two ways, full and read-only.
// Each time the apply must stop before any write, and the entry recorded earlier must stay usable.
TEST_F(Backups, AFullOrReadOnlyDataDirectoryStopsTheApplyBeforeAnyWrite) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "mounting a small file system needs root";
    Serve({1, 2});
    const QString data = File("small");
    QDir().mkpath(data);
    ASSERT_EQ(::mount("tmpfs", QFile::encodeName(data).constData(), "tmpfs", 0, "size=200k"), 0);
    // Unmounts however the test ends, a failed ASSERT included, and before the fixture removes the
    // directory. MNT_DETACH works even if something still holds the mount busy.
    const auto unmount =
        qScopeGuard([&] { ::umount2(QFile::encodeName(data).constData(), MNT_DETACH); });
    env.insert("XDG_DATA_HOME", data);
    const QString profile = Profile(R"({"SECURITY_LEVEL": 7})");
    // Leaves one good entry in the journal, reader 1 going from 5 to 7, for the undo at the end.
    ASSERT_EQ(Run({"apply", profile, "-p", Port(), "-a", "1", kFast, "--yes"}).code, 0);
    const Block written = *bus.Params(1);
    {
        QFile filler(data + "/filler");
        ASSERT_TRUE(filler.open(QIODevice::WriteOnly));
        const QByteArray chunk(4096, 'x');
        // Up to 1000 chunks of 4096 bytes, about 4 MB, far exceed the 200k, so the loop ends at
        // the first write that fails. Leaving the block closes the file.
        for (int i = 0; i < 1000 && filler.write(chunk) == chunk.size(); ++i) {
        }
    }
    const int before = Writes();
    const CliResult full = Run({"apply", Profile(R"({"SECURITY_LEVEL": 2, "VERIFY_QUALITY": 90})"),
                                "-p", Port(), "-a", "1-2", kFast, "--yes"});
    EXPECT_EQ(full.code, 1) << full.err.toStdString();
    EXPECT_TRUE(full.err.contains("nothing written")) << full.err.toStdString();
    EXPECT_EQ(Writes(), before) << "no record, no write";
    EXPECT_EQ(*bus.Params(1), written);

    // Frees the space first, so that the read-only mount is the only obstacle for the next run.
    QFile::remove(data + "/filler");
    ASSERT_EQ(::mount("tmpfs", QFile::encodeName(data).constData(), "tmpfs", MS_REMOUNT | MS_RDONLY,
                      "size=200k"),
              0);
    const CliResult readOnly =
        Run({"apply", File("p.json"), "-p", Port(), "-a", "1-2", kFast, "--yes"});
    EXPECT_NE(readOnly.code, 0);
    EXPECT_EQ(Writes(), before);
    // Makes the directory writable again, so that undo runs under normal conditions and tests only
    // whether the earlier entry survived.
    ASSERT_EQ(
        ::mount("tmpfs", QFile::encodeName(data).constData(), "tmpfs", MS_REMOUNT, "size=200k"), 0);
    const CliResult undo = Run({"undo", "--yes", kFast});
    EXPECT_EQ(undo.code, 0) << "the earlier entry survived: " << undo.err.toStdString();
    EXPECT_EQ(LeWord(*bus.Params(1), At("SECURITY_LEVEL")), 5);
}

TEST_F(Backups, ASecondRunOnABusInUseIsRefusedNamingTheFirstWhateverItsDataDirectoryOrScheme) {
    Serve({1});
    // Held machine-wide, by a run whose data directory is not the one zelctl is given.
    commission::BusLock held;
    // Take() returns an empty text on success and an error otherwise. The lock belongs to this
    // test process, which is why the refusal must name getpid().
    ASSERT_EQ(held.Take(QStringLiteral("tcp://127.0.0.1:%1").arg(bus.TcpPort()), "the other run"),
              "");
    // Four spellings of the same port: a host name, the plain address, another scheme, and the
    // IPv4 address written as an IPv6 one. All must come down to the one lock.
    for (const QString& spelling :
         {QStringLiteral("localhost:%1"), QStringLiteral("127.0.0.1:%1"),
          QStringLiteral("rfc2217://127.0.0.1:%1"), QStringLiteral("[::ffff:127.0.0.1]:%1")}) {
        const QString port = spelling.arg(bus.TcpPort());
        const CliResult r = Run(
            {"apply", Profile(R"({"SECURITY_LEVEL": 7})"), "-p", port, "-a", "1", kFast, "--yes"});
        EXPECT_EQ(r.code, 7) << port.toStdString() << ": " << r.err.toStdString();
        EXPECT_TRUE(r.err.contains("is in use by the other run (process " +
                                   QString::number(::getpid()) + ") since "))
            << r.err.toStdString();
    }
    EXPECT_EQ(Writes(), 0);
    // The rfc2217 spelling would begin with a Telnet exchange, so the lock has to be checked
    // before the port is used at all.
    EXPECT_EQ(bus.Requests().size(), 0u) << "not even a Telnet negotiation reached the bus";
}

// Swaps readers between numbers so that a number no longer means the reader that was backed up,
// undoes all of it, then edits the backup file into two forms that must be refused.
TEST_F(Backups, RestoreRefusesAReplacedReaderAnOutOfRangeRecordAndOneBusNamedTwice) {
    Serve({3, 4});
    SetLeWord(*bus.Params(3), At("SECURITY_LEVEL"), 8);
    ASSERT_EQ(Run({"backup", "-p", Port(), "-a", "3-4", kFast, "-o", File("site.json")}).code, 0);
    // 3 -> 9, then 4 -> 3: the reader at 3 now is the one backed up as 4.
    ASSERT_EQ(Run({"renumber", "-p", Port(), "-a", "3", "--to", "9", kFast}).code, 0);
    // Number 3 is free only because its reader moved to 9 first, so the two steps cannot change
    // places.
    ASSERT_EQ(Run({"renumber", "-p", Port(), "-a", "4", "--to", "3", kFast}).code, 0);
    const Block nowAt3 = *bus.Params(3);
    const CliResult refused =
        Run({"restore", File("site.json"), "-a", "3", kFast, "--yes", "--format", "json"});
    EXPECT_EQ(refused.code, 1) << refused.err.toStdString();
    EXPECT_TRUE(refused.err.contains("reader 3 is not the reader backed up as 3: not restored"))
        << refused.err.toStdString();
    EXPECT_EQ(*bus.Params(3), nowAt3);
    // Settings alone may go onto a different reader, so the check that refused the whole block
    // does not apply. Level 8, set on the former reader 3, arrives at the reader now in its place.
    const CliResult settings =
        Run({"restore", File("site.json"), "-a", "3", kFast, "--yes", "--settings-only"});
    EXPECT_EQ(settings.code, 0) << settings.err.toStdString();
    // Params(3) is dereferenced next, so the reader must be known to be there.
    ASSERT_TRUE(bus.HasReader(3));
    EXPECT_EQ(LeWord(*bus.Params(3), At("SECURITY_LEVEL")), 8);

    // Undo takes the restore back, then the renumberings, newest first, each only onto the
    // reader renumbered.
    const CliResult undoSettings = Run({"undo", "--yes", kFast});
    EXPECT_EQ(undoSettings.code, 0) << undoSettings.err.toStdString();
    ASSERT_TRUE(bus.HasReader(3));
    EXPECT_EQ(*bus.Params(3), nowAt3);
    // Takes 4 -> 3 back first, which frees number 3; the next undo can then move the reader at 9
    // home.
    ASSERT_EQ(Run({"undo", "--yes", kFast}).code, 0);
    ASSERT_EQ(Run({"undo", "--yes", kFast}).code, 0);
    EXPECT_TRUE(bus.HasReader(3) && bus.HasReader(4) && !bus.HasReader(9))
        << "both readers back at their own numbers";

    // A setting out of its range is never written from a file.
    QJsonObject file = QJsonDocument::fromJson(Read(File("site.json"))).object();
    QJsonArray readers = file.value("readers").toArray();
    QJsonObject r0 = readers[0].toObject();
    QByteArray block = QByteArray::fromHex(r0.value("block").toString().toLatin1());
    // Clears the low byte of the little-endian word. The high byte is already 0, because the level
    // is below 256, so the word becomes 0.
    block[static_cast<int>(At("SECURITY_LEVEL"))] = 0;
    r0.insert("block", QString::fromLatin1(block.toHex().toUpper()));
    QJsonObject parameters = r0.value("parameters").toObject();
    // Changed together with the block. If only one said 0, the file would be refused because the
    // two disagree, and the range check would not be tested.
    parameters.insert("SECURITY_LEVEL", 0);
    r0.insert("parameters", parameters);
    readers[0] = r0;
    file.insert("readers", readers);
    Write("range.json", QJsonDocument(file).toJson());
    const int writes = Writes();
    const CliResult range = Run({"restore", File("range.json"), kFast, "--yes"});
    EXPECT_EQ(range.code, 8) << range.err.toStdString();
    EXPECT_TRUE(range.err.contains("SECURITY_LEVEL")) << range.err.toStdString();
    EXPECT_EQ(Writes(), writes);

    // One bus under two names would be restored twice.
    file = QJsonDocument::fromJson(Read(File("site.json"))).object();
    readers = file.value("readers").toArray();
    QJsonObject twin = readers[1].toObject();
    // Only the second reader gets the other spelling, so the file seems to describe two buses with
    // one reader each.
    twin.insert("bus", "tcp://" + Port());
    readers[1] = twin;
    file.insert("readers", readers);
    // Both spellings are listed, because a reader whose bus is not in this list is refused for
    // that reason instead.
    file.insert("buses", QJsonArray{Port(), "tcp://" + Port()});
    Write("twice.json", QJsonDocument(file).toJson());
    const CliResult twice = Run({"restore", File("twice.json"), kFast, "--yes"});
    // Exit code 2, not the 8 of a malformed file: the content is well formed, but its two bus
    // names lead to the same place.
    EXPECT_EQ(twice.code, 2) << twice.err.toStdString();
    EXPECT_TRUE(twice.err.contains("are one bus")) << twice.err.toStdString();
    EXPECT_EQ(Writes(), writes);
}

// Reader 2 answers after 300 ms although the runs ask for a timeout of 40. Backup, apply and undo
// must all still reach it; only a reader that stays silent may be called absent.
TEST_F(Backups, AReaderThatAnswersLateIsNeverCalledAbsentAndAnUnreachedOneIsNoSuccess) {
    zel::sim::Faults late;
    late.delayMs = 300;
    bus.AddReader({2, Model::Both, late});
    Serve({1});
    const CliResult backup =
        Run({"backup", "-p", Port(), "-a", "1-2", kFast, "-o", File("b.json"), "--format", "json"});
    EXPECT_EQ(backup.code, 0) << backup.err.toStdString();
    EXPECT_EQ(RowOf(backup, 2).value("status").toString(), "read");
    const CliResult apply = Run({"apply", Profile(R"({"SECURITY_LEVEL": 7})"), "-p", Port(), "-a",
                                 "1-2", kFast, "--yes", "--format", "json"});
    EXPECT_EQ(apply.code, 0) << apply.err.toStdString();
    EXPECT_EQ(RowOf(apply, 2).value("status").toString(), "written");
    const CliResult undo = Run({"undo", "--yes", kFast, "--format", "json"});
    EXPECT_EQ(undo.code, 0) << undo.err.toStdString();
    EXPECT_EQ(LeWord(*bus.Params(2), At("SECURITY_LEVEL")), 5);

    // A backed-up reader gone from the bus: not restored, and the exit says so.
    zel::sim::Faults gone;
    gone.silent = true;
    // Changes the reader on the running bus, so the backup made above still lists it.
    bus.SetFaults(2, gone);
    // Gives reader 1 something to restore. The run must still end with exit code 1 because of
    // reader 2.
    ASSERT_EQ(Run({"apply", File("p.json"), "-p", Port(), "-a", "1", kFast, "--yes"}).code, 0);
    const CliResult restore = Run({"restore", File("b.json"), kFast, "--yes", "--format", "json"});
    EXPECT_EQ(restore.code, 1) << restore.err.toStdString();
    EXPECT_EQ(RowOf(restore, 2).value("status").toString(), "absent");
}

TEST_F(Backups, OneBusSpelledTwoWaysOnTheCommandLineIsRefused) {
    Serve({1});
    for (const QString& other :
         {QStringLiteral("localhost:%1"), QStringLiteral("127.1:%1"),
          QStringLiteral("TCP://127.0.0.1:%1"), QStringLiteral("[::ffff:127.0.0.1]:%1")}) {
        const CliResult r = Run({"apply", Profile(R"({"SECURITY_LEVEL": 7})"), "-p", Port(), "-p",
                                 other.arg(bus.TcpPort()), "-a", "1", kFast, "--yes"});
        EXPECT_EQ(r.code, 2) << other.toStdString() << r.err.toStdString();
        EXPECT_TRUE(r.err.contains("are the same bus")) << r.err.toStdString();
    }
    EXPECT_EQ(Writes(), 0);
}

// Backups, restore and undo: zelctl as a process against a bus served in this process, so that
// what each reader really holds (its whole block) is read from the bus itself. Every test keeps
// its backups in its own $XDG_DATA_HOME.
#include "CliHarness.h"
#include "TestSupport.h"
#include "protocol/Frame.h"
#include "protocol/ParamTable.h"
#include "records/BackupFile.h"
#include "sim/SimBus.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <map>

using namespace zel;
using zel::sim::Model;
using zel::sim::SimBus;
using zel::test::LeWord;
using zel::test::SetLeWord;

namespace {

const QString kFast = "--timeout=40";
using Block = std::array<uint8_t, reader::kParamsSize>;

size_t At(const char* setting) {
    return FindParam(setting)->offset;
}

QJsonObject RowOf(const CliResult& r, int reader) {
    for (const QJsonValue& v : r.Json().value("readers").toArray())
        if (v.toObject().value("reader").toInt() == reader)
            return v.toObject();
    return {};
}

QString HexOf(const Block& block) {
    return QByteArray(reinterpret_cast<const char*>(block.data()), block.size()).toHex().toUpper();
}

class Backups : public ::testing::Test {
protected:
    void SetUp() override {
        bus.exposureDelayMs = 20;
        env.insert("XDG_DATA_HOME", dir.filePath("data"));
    }
    void Serve(std::initializer_list<int> numbers) {
        for (const int n : numbers)
            bus.AddReader({n, Model::Both, {}});
        ASSERT_TRUE(bus.ListenTcp("127.0.0.1", 0)) << bus.ErrorText();
    }
    QString Port() const { return QStringLiteral("127.0.0.1:%1").arg(bus.TcpPort()); }
    CliResult Run(const QStringList& args, QProcess** running = nullptr) {
        return RunServing(args, env, {}, running);
    }
    QString File(const QString& name) const { return dir.filePath(name); }
    void Write(const QString& name, const QByteArray& bytes) const {
        QFile f(File(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QByteArray Read(const QString& path) const {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QString Profile(const QByteArray& parameters, const QString& name = "p.json") {
        Write(name,
              R"({"format": "zel-profile", "schemaVersion": 1, "parameters": )" + parameters + "}");
        return File(name);
    }
    std::map<int, Block> Blocks(std::initializer_list<int> numbers) {
        std::map<int, Block> blocks;
        for (const int n : numbers)
            blocks[n] = *bus.Params(n);
        return blocks;
    }
    int Writes() const {
        int n = 0;
        for (const Bytes& r : bus.Requests())
            n += static_cast<uint8_t>(r[frame::kCommandAt]) == 0xF1;
        return n;
    }
    // The automatic backups, by file name.
    QStringList Kept() const {
        return QDir(dir.filePath("data/zel-setup/backups")).entryList({"*.json"}, QDir::Files);
    }
    QString KeptPath(const QString& name) const {
        return dir.filePath("data/zel-setup/backups/" + name);
    }

    SimBus bus;
    QTemporaryDir dir;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
};

} // namespace

TEST_F(Backups, BackupThenAnotherProfileThenRestoreGivesEveryReaderItsExactFormerBlock) {
    Serve({1, 2, 3});
    SetLeWord(*bus.Params(2), At("SECURITY_LEVEL"), 8);
    SetLeWord(*bus.Params(3), At("WIEGAND_FORMAT"), 26);
    const auto former = Blocks({1, 2, 3});
    const CliResult backup = Run({"backup", "-p", Port(), "-a", "1-4", kFast, "-o",
                                  File("site.json"), "--site", "Depot 4", "--format", "json"});
    ASSERT_EQ(backup.code, 0) << backup.err.toStdString();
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

    const CliResult plain = Run({"restore", File("site.json"), kFast, "--yes", "--format", "json"});
    EXPECT_EQ(plain.code, 0) << plain.err.toStdString();
    EXPECT_EQ(RowOf(plain, 1).value("changes").toString(),
              "SECURITY_LEVEL 2 -> 5, bytes 50 (no setting)");
    EXPECT_TRUE(plain.err.contains("reader 003: advanced settings kept as the reader holds them "
                                   "without --advanced: WIEGAND_FORMAT 34 (backup 26)"))
        << plain.err.toStdString();
    for (const auto& [n, block] : former) {
        Block kept = block;
        SetLeWord(kept, At("WIEGAND_FORMAT"), 34);
        EXPECT_EQ(*bus.Params(n), kept) << "reader " << n << ": all but the advanced settings";
    }

    const CliResult full =
        Run({"restore", File("site.json"), kFast, "--yes", "--advanced", "--format", "json"});
    EXPECT_EQ(full.code, 0) << full.err.toStdString();
    for (const auto& [n, block] : former) {
        EXPECT_EQ(*bus.Params(n), block) << "reader " << n;
        EXPECT_EQ(RowOf(full, n).value("status").toString(), "written");
        EXPECT_EQ(RowOf(full, n).value("verification").toString(), "verified");
    }
    const CliResult again = Run({"restore", File("site.json"), kFast, "--yes", "--advanced"});
    EXPECT_EQ(again.code, 0);
    EXPECT_TRUE(again.err.contains("restore: 3 unchanged")) << again.err.toStdString();
}

TEST_F(Backups, RestoringAReaderThatStoresSomethingElseIsAMismatch) {
    bus.AddReader({4, Model::Both, {.wrongStore = 6}});
    Serve({});
    ASSERT_EQ(Run({"backup", "-p", Port(), "-a", "4", kFast, "-o", File("b.json")}).code, 0);
    SetLeWord(*bus.Params(4), At("SECURITY_LEVEL"), 9);
    const CliResult r = Run({"restore", File("b.json"), kFast, "--yes", "--format", "json"});
    EXPECT_EQ(r.code, 3) << r.err.toStdString();
    EXPECT_EQ(RowOf(r, 4).value("status").toString(), "mismatch");
    EXPECT_EQ(RowOf(r, 4).value("verification").toString(), "mismatch");
    EXPECT_TRUE(r.err.contains("byte 6: sent 05, read 04")) << r.err.toStdString();
}

TEST_F(Backups, ABackupThatIsNotExactlyOneIsRefusedNamingTheKeyBeforeAnythingIsSent) {
    Serve({1, 2});
    ASSERT_EQ(Run({"backup", "-p", Port(), "-a", "1-2", kFast, "-o", File("b.json")}).code, 0);
    const QByteArray good = Read(File("b.json"));
    const QJsonObject root = QJsonDocument::fromJson(good).object();
    const QJsonArray readers = root.value("readers").toArray();
    const auto with = [&root](const QString& key, const QJsonValue& v) {
        QJsonObject o = root;
        o.insert(key, v);
        return QJsonDocument(o).toJson();
    };
    const auto withReader = [&](int i, const QString& key, const QJsonValue& v) {
        QJsonArray list = readers;
        QJsonObject r = list[i].toObject();
        r.insert(key, v);
        list[i] = r;
        return with("readers", list);
    };
    QJsonObject wrongLevel = readers[1].toObject().value("parameters").toObject();
    wrongLevel.insert("SECURITY_LEVEL", 9);
    QJsonArray twice = readers;
    twice.append(readers[0]);
    const QString block = readers[0].toObject().value("block").toString();
    const qsizetype secondBlock = good.indexOf("\"block\"", good.indexOf("\"block\"") + 1);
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
        {"unknown bus", withReader(0, "bus", "COM9"),
         "readers[0].bus: 'COM9' is none of the buses"},
        {"unknown key", withReader(1, "note", "spare"), "readers[1].note: unknown key"},
        {"key twice", good.left(good.lastIndexOf('}')) + ", \"site\": \"x\"}", "site: given twice"},
    };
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

TEST_F(Backups, SettingsOnlyLeavesTheNewReadersOwnWordsAlone) {
    Serve({7, 12});
    SetLeWord(*bus.Params(7), At("SECURITY_LEVEL"), 8);
    SetLeWord(*bus.Params(7), At("VERIFY_QUALITY"), 60);
    SetLeWord(*bus.Params(7), At("WIEGAND_SITE_CODE"), 77);
    const Block backedUp = *bus.Params(7);
    ASSERT_EQ(Run({"backup", "-p", Port(), "-a", "7,12", kFast, "-o", File("b.json")}).code, 0);

    // Reader 7 is replaced: new hardware with its own words and the factory's settings.
    Block fresh = *bus.Params(12);
    SetLeWord(fresh, At("WIEGAND_SITE_CODE"), 5);
    *bus.Params(7) = fresh;
    const CliResult r = Run({"restore", File("b.json"), "-a", "7", "--settings-only", kFast,
                             "--yes", "--format", "json"});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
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
    Block want12 = own;
    for (const ParamSpec& p : kParamSpecs)
        SetLeWord(want12, p.offset, LeWord(backedUp, p.offset));
    EXPECT_EQ(*bus.Params(12), want12);
    EXPECT_NE(*bus.Params(12), backedUp) << "reader 12 keeps the words no setting names";
}

TEST_F(Backups, TheAutomaticBackupIsCompleteOnDiskBeforeTheFirstWrite) {
    Serve({1, 2, 3, 4, 5});
    const auto former = Blocks({1, 2, 3, 4, 5});
    QProcess* running = nullptr;
    bool firstWrite = false;
    std::optional<commission::Backup> kept;
    QString why = "no backup when the first write arrived";
    bus.onLog = [&](const std::string& line) {
        if (firstWrite || line.find(": F1 ") == std::string::npos)
            return;
        firstWrite = true;
        const QStringList files = Kept();
        if (files.size() == 1)
            kept = commission::LoadBackup(KeptPath(files.front()), why);
        if (running)
            running->kill(); // SIGKILL: no chance to finish anything
    };
    const CliResult apply = Run(
        {"apply", Profile(R"({"SECURITY_LEVEL": 7})"), "-p", Port(), "-a", "1-5", kFast, "--yes"},
        &running);
    bus.onLog = nullptr;
    ASSERT_TRUE(firstWrite);
    EXPECT_EQ(apply.code, -1) << "killed mid-apply";
    EXPECT_LT(Writes(), 5) << "the apply never ended";
    ASSERT_TRUE(kept.has_value()) << why.toStdString();
    ASSERT_EQ(kept->readers.size(), 5u);
    for (const commission::BackupReader& r : kept->readers)
        EXPECT_EQ(r.block, former.at(r.reader)) << "reader " << r.reader;

    const CliResult undo = Run({"undo", "--yes", kFast});
    EXPECT_EQ(undo.code, 0) << undo.err.toStdString();
    for (const auto& [n, block] : former)
        EXPECT_EQ(*bus.Params(n), block) << "reader " << n;
}

TEST_F(Backups, UndoRestoresTheLastApplyOnceAndSaysWhenThereIsNothingToUndo) {
    Serve({1, 2});
    const CliResult none = Run({"undo", "--yes"});
    EXPECT_EQ(none.code, 2);
    EXPECT_TRUE(none.err.contains("nothing to undo: no apply has written to a reader here yet"))
        << none.err.toStdString();

    const CliResult dry = Run({"apply", Profile(R"({"SECURITY_LEVEL": 7})"), "-p", Port(), "-a",
                               "1-2", kFast, "--dry-run"});
    EXPECT_EQ(dry.code, 0);
    EXPECT_TRUE(Kept().isEmpty()) << "a dry run writes nothing, so it keeps nothing";

    const CliResult first = Run({"apply", File("p.json"), "-p", Port(), "-a", "1-3", kFast, "--yes",
                                 "--report", File("r.json")});
    ASSERT_EQ(first.code, 0) << first.err.toStdString();
    ASSERT_EQ(Kept().size(), 1);
    const QString automatic = KeptPath(Kept().front());
    EXPECT_TRUE(first.err.contains("backup of 2 reader(s) written to " + automatic))
        << first.err.toStdString();
    EXPECT_EQ(QJsonDocument::fromJson(Read(File("r.json"))).object().value("backup").toString(),
              automatic);
    const auto afterFirst = Blocks({1, 2});

    const CliResult second = Run({"apply", Profile(R"({"SECURITY_LEVEL": 3})"), "-p", Port(), "-a",
                                  "1-2", kFast, "--yes", "--backup", File("mine.json")});
    ASSERT_EQ(second.code, 0) << second.err.toStdString();
    const CliResult list = Run({"backup", "list", "--format", "json"});
    EXPECT_EQ(list.code, 0);
    const QJsonArray backups = list.Json().value("backups").toArray();
    ASSERT_EQ(backups.size(), 1) << "--backup FILE is kept where it was asked to be";
    EXPECT_EQ(backups[0].toObject().value("readers").toInt(), 2);
    EXPECT_EQ(backups[0].toObject().value("buses").toString(), Port());

    const CliResult undo = Run({"undo", "--yes", kFast});
    EXPECT_EQ(undo.code, 0) << undo.err.toStdString();
    for (const auto& [n, block] : afterFirst)
        EXPECT_EQ(*bus.Params(n), block) << "reader " << n << ": as before the last apply";
    const CliResult twice = Run({"undo", "--yes"});
    EXPECT_EQ(twice.code, 2);
    EXPECT_TRUE(twice.err.contains("was undone at")) << twice.err.toStdString();

    ASSERT_EQ(
        Run({"apply", File("p.json"), "-p", Port(), "-a", "1-2", kFast, "--yes", "--no-backup"})
            .code,
        0);
    EXPECT_EQ(Kept().size(), 1);
    const CliResult unkept = Run({"undo", "--yes"});
    EXPECT_EQ(unkept.code, 2);
    EXPECT_TRUE(unkept.err.contains("ran with --no-backup")) << unkept.err.toStdString();
}

TEST_F(Backups, AnApplyThatCannotKeepItsBackupWritesNothing) {
    Serve({1});
    Write("not-a-directory", "");
    env.insert("XDG_DATA_HOME", File("not-a-directory"));
    const CliResult r = Run({"apply", Profile(R"({"SECURITY_LEVEL": 7})"), "-p", Port(), "-a", "1",
                             kFast, "--yes", "--format", "json"});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains("apply: no backup: ")) << r.err.toStdString();
    EXPECT_EQ(RowOf(r, 1).value("status").toString(), "differs");
    EXPECT_EQ(Writes(), 0);
}

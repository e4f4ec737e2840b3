// The commissioning core in-process: profiles and what they change, verified writes and
// renumberings, a profile applied to a bus, the scan and the report's records. The bus runs on a
// thread of its own as in zelctl; the simulated readers answer from this thread, so what each
// reader really holds and every request it received are read from the simulator itself.
#include "TestSupport.h"
#include "engine/SiteJobs.h"
#include "files/ProfileFile.h"
#include "protocol/Frame.h"
#include "reader/Apply.h"
#include "reader/BusWorker.h"
#include "reader/LineSearch.h"
#include "reader/Scan.h"
#include "reports/ReportFormats.h"
#include "sim/SimBus.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <gtest/gtest.h>

#include <cstdio>
#include <map>

using namespace zel;
using namespace zel::commission;
using zel::sim::Faults;
using zel::sim::SimBus;
using zel::test::LeWord;
using zel::test::SetLeWord;

namespace {

// A renumbering checked, then carried out when the checks let it.
RenumberOutcome Renumber(ReaderBus& bus, int from, int to, ModelChoice choice) {
    // A status of Renumbered from CheckRenumber means only that the checks passed and the number
    // may be changed. Any other status is the final answer and is returned as it stands, so a
    // refused renumbering never reaches RenumberChecked.
    const RenumberOutcome checked = bus.Session().CheckRenumber(from, to, choice);
    return checked.status == RenumberOutcome::Status::Renumbered
               ? bus.Session().RenumberChecked(from, to, choice)
               : checked;
}

// The name must be one FindParam knows, because the pointer it returns is dereferenced without a
// test.
const ParamSpec& Param(const char* name) {
    return *FindParam(name);
}

// Puts the settings into the smallest envelope ParseProfile accepts, so a test spells out the
// settings alone. The text goes in as raw JSON and must be a whole value with its braces, such as
// {"SECURITY_LEVEL": 7}.
std::optional<Profile> ParseParameters(const QByteArray& parameters, QString& error) {
    return ParseProfile(R"({"format": "zel-profile", "schemaVersion": 1, "parameters": )" +
                            parameters + "}",
                        error);
}

// Returns a copy, so a test can keep a "before" block while the simulated reader goes on to store
// something else. The reader must exist on the bus under this number.
Block SimBlock(SimBus& bus, int reader) {
    return *bus.Params(reader);
}

// The blocks of the write requests (F1) the simulated bus received for `reader`, in order.
std::vector<Block> WrittenBlocks(const SimBus& bus, int reader) {
    // A request counts when it is addressed to this reader, carries command F1 and is long enough
    // for a whole block after the header. Shorter ones are skipped, which keeps the copy below
    // inside the request.
    std::vector<Block> blocks;
    for (const Bytes& r : bus.Requests()) {
        // The casts matter if the byte type is signed: 0xF1 would then read as a negative number
        // and never equal the constant.
        if (static_cast<uint8_t>(r[frame::kAddressAt]) != reader ||
            static_cast<uint8_t>(r[frame::kCommandAt]) != 0xF1 ||
            r.size() < frame::kPayloadAt + kBlockSize)
            continue;
        Block b{};
        std::copy_n(r.begin() + frame::kPayloadAt, kBlockSize, b.begin());
        blocks.push_back(b);
    }
    return blocks;
}

// Counts by the number in the request, not by the device. A renumbering of reader 5 to 20 is
// therefore found under 5, and a later request to the same reader under 20.
int Sent(const SimBus& bus, int reader, uint8_t command) {
    int n = 0;
    for (const Bytes& r : bus.Requests())
        n += static_cast<uint8_t>(r[frame::kAddressAt]) == reader &&
             static_cast<uint8_t>(r[frame::kCommandAt]) == command;
    return n;
}

// Simulated readers served over loopback TCP, and the core run against them on a bus thread.
class Core : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so the bus starts without readers, faults or
    // recorded requests and this value has to be set each time.
    void SetUp() override { bus.exposureDelayMs = 20; }

    // Port 0 lets the system pick a free port, which OnBus then asks the simulator for, so Serve
    // must come before OnBus. A failed ASSERT returns from this helper only; the test body carries
    // on.
    void Serve() { ASSERT_TRUE(bus.ListenTcp("127.0.0.1", 0)) << bus.ErrorText(); }

    // Runs `job` on a bus of its own thread while this thread serves the simulated readers.
    void OnBus(const std::function<void(ReaderBus&)>& job) {
        // On the normal path the job has ended and its thread is joined before this returns. That
        // is why jobs may capture a test's locals by reference, and why the test can read them and
        // the simulator afterwards without a lock.
        QString error;
        const auto port = ParsePort("127.0.0.1:" + QString::number(bus.TcpPort()), error);
        ASSERT_TRUE(port) << error.toStdString();
        QString openFailure;
        // The job is skipped when the port can't be opened. The message is written on the worker's
        // thread and read here only after the join, where an empty text stands for success.
        BusWorker worker(*port, [&](ReaderBus& b) {
            if (const auto failure = b.Open())
                openFailure = failure->Message();
            else
                job(b);
        });
        QObject wake; // the finished thread posts an event here, so the wait below sees it
        QObject::connect(
            &worker, &QThread::finished, &wake, [] {}, Qt::QueuedConnection);
        worker.start();
        // The wait has to keep this thread's events running, because the simulated readers answer
        // from it. Blocking in QThread::wait() at this point would leave the job talking to
        // readers that can't reply.
        ASSERT_TRUE(zel::test::WaitFor([&] { return worker.isFinished(); }, 60000));
        // The join is still needed after isFinished(): a QThread must not be destroyed while its
        // thread is running, and the worker is a local about to go out of scope.
        worker.wait();
        ASSERT_EQ(openFailure.toStdString(), "");
    }

    SimBus bus;
};

} // namespace

// Each message starts with the path of the key at fault, so a nested setting reads
// "parameters.NAME". The row that gives SECURITY_LEVEL twice needs a parser that notices the
// repetition itself, since a QJsonObject holds one value per key.
TEST(Profiles, ARefusedProfileNamesTheOffendingKey) {
    const struct {
        QByteArray json;
        const char* error;
    } cases[] = {
        {R"({"format": "zel-profile", "schemaVersion": 2, "parameters": {}})",
         "schemaVersion: 2 is newer than this zelctl reads (1)"},
        {R"({"format": "other", "schemaVersion": 1, "parameters": {}})",
         "format: expected \"zel-profile\""},
        {R"({"format": "zel-profile", "schemaVersion": 1, "parameters": {}, "reader": 3})",
         "reader: unknown key"},
        {R"({"format": "zel-profile", "schemaVersion": 1, "parameters": {"SECURITY": 5}})",
         "parameters.SECURITY: unknown setting"},
        {R"({"format": "zel-profile", "schemaVersion": 1, "parameters": {"SECURITY_LEVEL": 5.5}})",
         "parameters.SECURITY_LEVEL: expected a whole number"},
        {R"({"format": "zel-profile", "schemaVersion": 1, "parameters": {"SECURITY_LEVEL": "5"}})",
         "parameters.SECURITY_LEVEL: expected a whole number"},
        {R"({"format": "zel-profile", "schemaVersion": 1,
             "parameters": {"SECURITY_LEVEL": 5, "SECURITY_LEVEL": 6}})",
         "parameters.SECURITY_LEVEL: given twice"},
        {R"({"format": "zel-profile", "schemaVersion": 1, "parameters": {"EXP_GAIN": 64}})",
         "parameters.EXP_GAIN: 64 is out of range (0 - 63)"},
        {R"({"format": "zel-profile", "schemaVersion": 1, "parameters": [5]})",
         "parameters: expected an object of settings by name"},
    };
    // The error text is new for each row, so a message left by an earlier row can't satisfy a
    // later one. The JSON is printed on failure because the rows have no names.
    for (const auto& c : cases) {
        QString error;
        EXPECT_FALSE(ParseProfile(c.json, error)) << c.json.toStdString();
        EXPECT_EQ(error.toStdString(), c.error) << c.json.toStdString();
    }
}

// The JSON lists VERIFY_QUALITY before SECURITY_LEVEL on purpose: the parsed settings must follow
// their place in the block (bytes 6 and 26), not their order in the file.
TEST(Profiles, SettingsAreKeptInFieldOrderWithTheSourceAndTheFilesHash) {
    const QByteArray json = R"({"format": "zel-profile", "schemaVersion": 1,
        "createdAt": "2026-01-31T12:00:00Z", "source": {"reader": 4, "model": "KR300T"},
        "parameters": {"VERIFY_QUALITY": 45, "SECURITY_LEVEL": 7}})";
    QString error;
    const auto p = ParseProfile(json, error);
    ASSERT_TRUE(p) << error.toStdString();
    ASSERT_EQ(p->settings.size(), 2u);
    EXPECT_STREQ(p->settings[0].param->name, "SECURITY_LEVEL");
    EXPECT_EQ(p->settings[0].value, 7);
    EXPECT_STREQ(p->settings[1].param->name, "VERIFY_QUALITY");
    EXPECT_EQ(p->sourceReader, 4);
    EXPECT_EQ(p->sourceModel, "KR300T");
    // The hash covers the file's exact bytes, line breaks and spaces included, so two files with
    // equal settings but different layout have different hashes.
    EXPECT_EQ(p->sha256, QCryptographicHash::hash(json, QCryptographicHash::Sha256).toHex());

    // A profile saved from a block loads back to the same settings.
    const auto again = ParseProfile(ProfileJson(p->settings, 4, "KR300T", p->createdAt), error);
    // The error text is shared with the first parse, but it is read only when this parse returns
    // nothing.
    ASSERT_TRUE(again) << error.toStdString();
    EXPECT_EQ(again->settings.size(), 2u);
    EXPECT_EQ(again->settings[1].value, 45);
}

TEST(Profiles, DifferencesLeaveAdvancedSettingsAloneUnlessAskedAndTouchNothingElse) {
    // The fill runs from A0 to DF over the 64 bytes without wrapping, so no two bytes are equal
    // and a value copied to the wrong place can't pass unnoticed.
    Block have{};
    for (size_t i = 0; i < kBlockSize; ++i)
        have[i] = static_cast<uint8_t>(0xA0 + i); // every byte its own, so a stray write shows
    SetSetting(have, Param("SECURITY_LEVEL"), 5);
    SetSetting(have, Param("VERIFY_QUALITY"), 45);
    SetSetting(have, Param("WIEGAND_SITE_CODE"), 0);
    QString error;
    const auto profile = ParseParameters(
        R"({"SECURITY_LEVEL": 7, "VERIFY_QUALITY": 45, "WIEGAND_SITE_CODE": 1234})", error);
    ASSERT_TRUE(profile) << error.toStdString();

    // Two settings drop out here for different reasons: VERIFY_QUALITY already holds 45, and
    // WIEGAND_SITE_CODE is advanced and was not asked for. The second call lets the advanced one
    // through, while the equal one stays out.
    const auto basic = ProfileDifferences(have, *profile, false);
    EXPECT_EQ(ChangesText(basic), "SECURITY_LEVEL 5 -> 7") << "equal values are no difference";
    const auto all = ProfileDifferences(have, *profile, true);
    EXPECT_EQ(ChangesText(all), "SECURITY_LEVEL 5 -> 7, WIEGAND_SITE_CODE 0 -> 1234");

    // The expected block is built from plain byte offsets instead of SetSetting, so a wrong offset
    // in the settings table would show. 1234 is 04D2, which puts D2 in byte 22 and 04 in byte 23.
    Block expected = have;
    SetLeWord(expected, 6, 7);     // SECURITY_LEVEL
    SetLeWord(expected, 22, 1234); // WIEGAND_SITE_CODE
    // Comparing whole blocks also proves that the bytes outside the two changed words kept their
    // fill.
    EXPECT_EQ(WithDifferences(have, all), expected);
}

TEST(Profiles, TheReadersOwnExposureResultIsTakenOutOfAProfile) {
    QString error;
    // Not const, because TakeExposure removes settings from the profile it is given and returns
    // the ones it took.
    auto profile = ParseParameters(R"({"SECURITY_LEVEL": 7, "EXP_BRIGHTNESS": 350,
                                       "EXP_GAIN": 28, "EXP_CONTRAST": 10})",
                                   error);
    ASSERT_TRUE(profile) << error.toStdString();
    const auto taken = TakeExposure(*profile);
    ASSERT_EQ(taken.size(), 2u);
    EXPECT_STREQ(taken[0].param->name, "EXP_BRIGHTNESS");
    EXPECT_STREQ(taken[1].param->name, "EXP_GAIN");
    // Four settings went in and two were taken out. The remaining two keep their order, so
    // contrast moves up to index 1 behind SECURITY_LEVEL.
    ASSERT_EQ(profile->settings.size(), 2u) << "contrast is a setting, not a result";
    EXPECT_STREQ(profile->settings[1].param->name, "EXP_CONTRAST");
}

TEST_F(Core, AVerifiedWriteComparesEveryByteOfTheBlock) {
    bus.AddReader({5, sim::Model::Both, {}});
    Serve();
    // A byte of a setting, the first byte past the first half, one past the last setting and the
    // last: the reader confirms each write but stores that byte changed.
    // Each byte is named by the word it is in: a setting, or a word no setting names.
    const struct {
        // The index of the byte the reader stores wrongly; -1 stands for a reader that stores what
        // it was sent.
        int stored;
        const char* word;
    } cases[] = {{-1, ""},
                 {6, "SECURITY_LEVEL"},
                 {7, "SECURITY_LEVEL"},
                 {32, "a word no setting names"},
                 {45, "IDENTIRY_RANGE"},
                 {46, "a word no setting names"},
                 {63, "a word no setting names"}};
    for (const auto& [stored, word] : cases) {
        SCOPED_TRACE(stored);
        // Replaces the fault of the previous row, so one byte at most goes wrong in a pass.
        bus.SetFaults(5, {.wrongStore = stored});
        // Starts from what the reader holds now, including the byte spoiled in the pass before.
        // The expected text is therefore worked out from the sent block and not from fixed values.
        Block sent = SimBlock(bus, 5);
        SetSetting(sent, Param("SECURITY_LEVEL"), 7);
        WriteOutcome w;
        OnBus([&](ReaderBus& b) { w = b.Session().WriteVerified(5, sent); });
        EXPECT_EQ(w.readBack, SimBlock(bus, 5)) << "the read-back is what the reader holds";
        if (stored < 0) {
            EXPECT_EQ(w.status, WriteOutcome::Status::Written) << w.error.toStdString();
            EXPECT_EQ(w.readBack, sent);
            // The lines below use the byte index as an unsigned offset, which -1 can't be.
            continue;
        }
        EXPECT_EQ(w.status, WriteOutcome::Status::Mismatch);
        const size_t at = static_cast<size_t>(stored);
        char expected[96];
        // The simulated fault flips the lowest bit of the byte, so a sent 07 is read back as 06.
        std::snprintf(expected, sizeof expected, "%s (byte %d: sent %02X, read %02X)", word, stored,
                      sent[at], sent[at] ^ 1);
        EXPECT_EQ(w.error, expected);
        ASSERT_EQ(w.words.size(), 1u);
        // Clearing the lowest bit gives the even offset at which the byte's word begins: byte 7
        // belongs to the word at 6, byte 45 to the word at 44.
        EXPECT_EQ(w.words[0].offset, at & ~size_t{1});
        EXPECT_EQ(WordName(w.words[0]), word);
    }
}

TEST(ReadBack, AMismatchNamesEachWordItsBytesAreInOnceInBlockOrder) {
    Block sent{};
    sent[0] = 2;
    // 0x0107 is stored as 07 in byte 6 and 01 in byte 7. With both bytes set to different values,
    // the text shows whether low and high byte are told apart.
    SetSetting(sent, *FindParam("SECURITY_LEVEL"), 0x0107);
    SetSetting(sent, *FindParam("VERIFY_QUALITY"), 30);
    // Works on a copy of the sent block, so each row differs from it in the listed bytes alone.
    // Some rows list their bytes out of order, 7 before 6 and 26 before 0, yet the text must come
    // out in block order.
    const auto held = [&sent](std::initializer_list<std::pair<size_t, uint8_t>> bytes) {
        Block b = sent;
        for (const auto& [at, v] : bytes)
            b[at] = v;
        return b;
    };
    const struct {
        Block held;
        const char* text;
    } cases[] = {
        {held({}), ""},
        {held({{7, 0x00}, {6, 0x06}}),
         "SECURITY_LEVEL (byte 6: sent 07, read 06; byte 7: sent 01, read 00)"},
        {held({{26, 31}, {0, 3}}), "a word no setting names (byte 0: sent 02, read 03), "
                                   "VERIFY_QUALITY (byte 26: sent 1E, read 1F)"},
        {held({{4, 5}, {47, 0xFF}}), "a word no setting names (byte 4: sent 00, read 05), "
                                     "a word no setting names (byte 47: sent 00, read FF)"},
    };
    // Two bytes of one word share one entry, as in the SECURITY_LEVEL row, while words without a
    // name are listed separately even though they read the same. Equal blocks give an empty text.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(MismatchText(sent, c.held).toStdString(), c.text);
    }
    // The third row changes bytes 0 and 26. Byte 0 lies in a word without a setting, so its entry
    // has a null param that callers must allow for; byte 26 turns VERIFY_QUALITY from 30 into 31.
    const auto words = WordDifferences(sent, cases[2].held);
    ASSERT_EQ(words.size(), 2u);
    EXPECT_EQ(words[0].param, nullptr);
    EXPECT_EQ(words[1].param, FindParam("VERIFY_QUALITY"));
    EXPECT_EQ(words[1].sent, 30);
    EXPECT_EQ(words[1].held, 31);
}

TEST_F(Core, ARenumberingCountsOnlyWhenTheNewNumberAnswersAndTheOldOneNoLonger) {
    bus.AddReader({5, sim::Model::PingT, {}});
    bus.AddReader({7, sim::Model::PingStd, {}}); // found only by the other probe
    // This reader goes on answering at 12 after taking 22, so an answer at the new number alone
    // must not count as success.
    bus.AddReader({12, sim::Model::PingT, {.keepOld = true}});
    bus.AddReader({14, sim::Model::PingT, {}});
    Serve();
    // Reader 14 acknowledges its renumbering and is never heard again.
    bus.onLog = [this](const std::string& line) {
        // rfind with position 0 tests whether the line begins with this text and looks no further.
        // The silence is set on number 21 because that is where the renumbered reader is addressed
        // from then on.
        if (line.rfind("reader 14: 35 ", 0) == 0)
            bus.SetFaults(21, {.silent = true});
    };
    const struct {
        int from, to;
        RenumberOutcome::Status status;
        const char* error;
    } cases[] = {
        {5, 20, RenumberOutcome::Status::Renumbered, ""},
        {20, 7, RenumberOutcome::Status::Occupied, "reader 7 already answers"},
        {12, 22, RenumberOutcome::Status::Failed, "reader still answers at its old number 12 too"},
        {14, 21, RenumberOutcome::Status::Failed, "no answer at the new number 21"},
    };
    // The rows depend on each other and must stay in this order: the second starts at 20, the
    // number the first one gave its reader. That second row uses the T probe, yet must still
    // notice reader 7, which answers only the other one.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        RenumberOutcome r;
        OnBus([&](ReaderBus& b) { r = Renumber(b, c.from, c.to, ModelChoice::T); });
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.error, c.error);
    }
    EXPECT_TRUE(bus.HasReader(20));
    EXPECT_FALSE(bus.HasReader(5));
    EXPECT_EQ(Sent(bus, 20, 0x35), 0) << "an occupied number stops it before anything is sent";
    // A Failed outcome does not mean that nothing changed. Here the reader sits at 21 although the
    // renumbering was reported as failed, so a caller can't assume it is still at 14.
    EXPECT_TRUE(bus.HasReader(21)) << "the reader took the number it acknowledged";
}

TEST_F(Core, SeveralReadersAtTheShippedNumberAreSeenBeforeAnyIsRenumbered) {
    for (int i = 0; i < 3; ++i)
        bus.AddReader({1, sim::Model::Both, {}}); // three new readers, all shipped as 1
    bus.AddReader({2, sim::Model::Both, {}});
    Serve();
    RenumberOutcome several, one;
    // Both renumberings run in one session, which also shows that the refusal at number 1 does not
    // get in the way of the next reader.
    OnBus([&](ReaderBus& b) {
        several = Renumber(b, 1, 101, ModelChoice::Both);
        one = Renumber(b, 2, 102, ModelChoice::Both);
    });
    EXPECT_EQ(several.status, RenumberOutcome::Status::Several);
    EXPECT_EQ(several.error, "several readers answer at 1: connect one at a time");
    // Readers sharing a number would all obey the same request and move together, so the check has
    // to come before the command. No reader at 101 confirms it from the other side.
    EXPECT_EQ(Sent(bus, 1, 0x35), 0) << "nothing is sent while several answer";
    EXPECT_FALSE(bus.HasReader(101));
    EXPECT_EQ(one.status, RenumberOutcome::Status::Renumbered) << one.error.toStdString();
}

TEST_F(Core, AnAutoExposureCountsOnlyAWholeScanBlock) {
    bus.AddReader({3, sim::Model::Both, {}});
    bus.SetExposureResult(3, 350, 28);
    Serve();
    ExposureOutcome whole, part;
    // The two exposures use separate runs because the fault is changed from this thread in
    // between, while no job is on the bus.
    OnBus([&](ReaderBus& b) { whole = b.Session().AutoExposure(3); });
    // Four bytes leave the scan block long enough for the brightness but not for the gain. The
    // outcome must then be a failure as a whole and not a result with one value made up.
    bus.SetFaults(3, {.shortScan = 4}); // brightness, but no gain
    OnBus([&](ReaderBus& b) { part = b.Session().AutoExposure(3); });
    EXPECT_TRUE(whole.ok) << whole.error.toStdString();
    EXPECT_EQ(whole.brightness, 350);
    EXPECT_EQ(whole.gain, 28);
    EXPECT_FALSE(part.ok);
    EXPECT_EQ(part.error, "auto exposure (F2) answered without a whole scan block");
}

TEST_F(Core, AReadOfAnotherLayoutIsRefusedAndThatReaderIsNeverWritten) {
    bus.AddReader({4, sim::Model::Both, {}});
    bus.AddReader({5, sim::Model::Both, {}});
    // The layout type is the first word of the block. It is changed in the simulator's own memory,
    // so no write request is recorded for reader 5.
    SetLeWord(*bus.Params(5), 0, 1); // layout type 1
    Serve();
    QString error;
    const auto profile = ParseParameters(R"({"SECURITY_LEVEL": 7})", error);
    ReadOutcome read;
    std::vector<ReaderApply> outcomes;
    OnBus([&](ReaderBus& b) {
        read = b.Session().Read(5);
        ApplyHooks hooks;
        hooks.outcome = [&](const ReaderApply& r) { outcomes.push_back(r); };
        // Planning and execution share the same hooks, so the outcomes of both steps arrive in one
        // list.
        const auto plan = PlanApply(b, {4, 5}, *profile, {}, hooks);
        ExecuteApply(b, plan, true, hooks);
    });
    EXPECT_FALSE(read.ok);
    EXPECT_EQ(read.error, "layout type 1, expected 2");
    ASSERT_EQ(outcomes.size(), 2u);
    // Reader 5 comes first although the list is {4, 5}: its failure is settled by the read, while
    // reader 4 has its outcome only after its write.
    EXPECT_EQ(outcomes[0].reader, 5);
    EXPECT_EQ(outcomes[0].status, ReaderStatus::Failed);
    EXPECT_EQ(outcomes[0].error, "layout type 1, expected 2");
    EXPECT_EQ(outcomes[1].status, ReaderStatus::Written) << "the other reader is written";
    EXPECT_EQ(Sent(bus, 5, 0xF1), 0);
    // The level is still the simulator's starting value of 5, read straight from the reader's
    // memory.
    EXPECT_EQ(LeWord(*bus.Params(5), 6), 5);
}

TEST_F(Core, ApplyWithoutAdvancedNeverSendsAnAdvancedSetting) {
    bus.AddReader({2, sim::Model::Both, {}});
    Serve();
    QString error;
    const auto profile = ParseParameters(
        R"({"SECURITY_LEVEL": 7, "USING_RELAY": 1, "WIEGAND_SITE_CODE": 1234})", error);
    ASSERT_TRUE(profile) << error.toStdString();
    for (const bool advanced : {false, true}) {
        SCOPED_TRACE(advanced ? "advanced" : "basic");
        // Taken before the run, as the block sent must equal this one except for the settings the
        // pass may change.
        const Block before = SimBlock(bus, 2);
        std::vector<ReaderApply> outcomes;
        QStringList notes;
        // Requests pile up over the passes; without this the second pass would find two written
        // blocks and fail the count below.
        bus.ClearRequests();
        OnBus([&](ReaderBus& b) {
            ApplyHooks hooks;
            hooks.outcome = [&](const ReaderApply& r) { outcomes.push_back(r); };
            hooks.note = [&](const QString& note) { notes << note; };
            ApplySettings settings;
            settings.advanced = advanced;
            ExecuteApply(b, PlanApply(b, {2}, *profile, settings, hooks), true, hooks);
        });
        ASSERT_EQ(outcomes.size(), 1u);
        EXPECT_EQ(outcomes[0].status, ReaderStatus::Written) << outcomes[0].error.toStdString();
        const std::vector<Block> sent = WrittenBlocks(bus, 2);
        ASSERT_EQ(sent.size(), 1u);
        // A write always carries the whole block, so leaving a setting alone means sending back
        // the value the reader had. In the basic pass the relay and the site code must go out as
        // they were read.
        Block expected = before;
        SetSetting(expected, Param("SECURITY_LEVEL"), 7);
        if (advanced) {
            SetSetting(expected, Param("USING_RELAY"), 1);
            SetSetting(expected, Param("WIEGAND_SITE_CODE"), 1234);
        }
        EXPECT_EQ(sent[0], expected) << "the block that went over the line";
        // The settings left out are not dropped silently: the note lists them with both values.
        // With advanced on nothing is held back, so there must be no note.
        EXPECT_EQ(notes.join('\n').toStdString(),
                  advanced ? ""
                           : "reader 002: advanced settings left alone without --advanced: "
                             "USING_RELAY 0 -> 1, WIEGAND_SITE_CODE 0 -> 1234");
        // Without this the level would already be 7 in the advanced pass and no longer a
        // difference. The two advanced settings need no reset, as the basic pass leaves them at 0.
        SetSetting(*bus.Params(2), Param("SECURITY_LEVEL"), 5); // differs again for the next pass
    }
}

TEST_F(Core, ApplyNamesEachReadersOutcomeAndWritesOnlyOnGo) {
    bus.AddReader({1, sim::Model::Both, {}});                // already as the profile says
    bus.AddReader({2, sim::Model::PingStd, {}});             // differs
    bus.AddReader({3, sim::Model::Both, {.wrongStore = 6}}); // stores something else
    bus.AddReader({5, sim::Model::Both, {.shortBlock = 8}}); // a block of another size
    SetSetting(*bus.Params(1), Param("SECURITY_LEVEL"), 7);
    Serve();
    QString error;
    const auto profile = ParseParameters(R"({"SECURITY_LEVEL": 7})", error);
    // Runs the same plan with and without consent. Outcomes are keyed by reader because the order
    // in which they are reported is not the order of the list; a second outcome for one reader
    // would replace the first.
    const auto run = [&](bool go) {
        std::map<int, ReaderApply> outcomes;
        OnBus([&](ReaderBus& b) {
            ApplyHooks hooks;
            hooks.outcome = [&](const ReaderApply& r) { outcomes[r.reader] = r; };
            ApplySettings settings;
            // Number 4 has no reader, so its probe has to run out before it can be called absent.
            settings.probeMs = 100;
            ExecuteApply(b, PlanApply(b, {1, 2, 3, 4, 5}, *profile, settings, hooks), go, hooks);
        });
        return outcomes;
    };
    auto declined = run(false);
    // All five numbers get an outcome even when nothing is written, including the absent one and
    // the one that can't be read.
    ASSERT_EQ(declined.size(), 5u);
    EXPECT_EQ(declined[2].status, ReaderStatus::Differs);
    EXPECT_EQ(declined[2].verification, Verification::NotDone);
    EXPECT_EQ(ChangesText(declined[2].changes), "SECURITY_LEVEL 5 -> 7");
    // Readers 2 and 3 are the ones that differ, so they are the ones a write could have gone to.
    EXPECT_EQ(Sent(bus, 2, 0xF1) + Sent(bus, 3, 0xF1), 0) << "nothing written without go";

    // The declined run left the readers as they were, so this one starts from the same state and
    // finds the same differences.
    auto done = run(true);
    const struct {
        int reader;
        ReaderStatus status;
        Verification verification;
        const char* error;
    } expected[] = {
        {1, ReaderStatus::Unchanged, Verification::NotNeeded, ""},
        {2, ReaderStatus::Written, Verification::Verified, ""},
        {3, ReaderStatus::Mismatch, Verification::Mismatch,
         "SECURITY_LEVEL (byte 6: sent 07, read 06)"},
        {4, ReaderStatus::Absent, Verification::None, ""},
        {5, ReaderStatus::Failed, Verification::NotDone,
         "reply to read (F0) refused: reply of 8 bytes, expected 64"},
    };
    for (const auto& e : expected) {
        SCOPED_TRACE(e.reader);
        const ReaderApply& r = done[e.reader];
        // Compared by name so that a failure prints a readable status instead of a number.
        EXPECT_EQ(ReaderStatusName(r.status), std::string(ReaderStatusName(e.status)));
        EXPECT_EQ(VerificationName(r.verification), std::string(VerificationName(e.verification)));
        EXPECT_EQ(r.error.toStdString(), e.error);
    }
    EXPECT_EQ(done[2].model, Model::Std);
    // Checked against the simulator's memory, which shows that the block kept as "after" was
    // really read back and is not a copy of what was sent.
    EXPECT_EQ(*done[2].after, SimBlock(bus, 2));
    EXPECT_EQ(*done[3].after, SimBlock(bus, 3)) << "a mismatch keeps what the reader holds";
    EXPECT_EQ(LeWord(*done[3].before, 6), 5);
    ASSERT_EQ(done[3].readBack.size(), 1u) << "the apply's outcome carries what differs";
    EXPECT_EQ(WordName(done[3].readBack[0]), "SECURITY_LEVEL");
    EXPECT_EQ(done[3].readBack[0].sent, 7);
    EXPECT_EQ(done[3].readBack[0].held, 6);
}

TEST_F(Core, TheScanFindsEachReaderAtItsOwnNumberTheSlowOneToo) {
    bus.AddReader({2, sim::Model::PingT, {}});
    // The reply comes 300 ms late, when the scan may be busy with later numbers. It must still be
    // credited to 7 and not to the number probed at that moment.
    bus.AddReader({7, sim::Model::PingStd, {.delayMs = 300}});
    bus.AddReader({9, sim::Model::Both, {}});
    Serve();
    std::map<int, Model> found;
    std::vector<int> probed;
    OnBus([&](ReaderBus& b) {
        ScanPacer pacer(b.LineByteUs(), std::nullopt);
        ScanHooks hooks;
        hooks.probed = [&](int n) { probed.push_back(n); };
        hooks.found = [&](int n, const ProbeHit& hit) { found[n] = hit.model; };
        ScanBus(b, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, ModelChoice::Both, pacer, hooks);
    });
    // Reader 9 answers both probes and is expected as T, so a hit names one model even when either
    // probe would find the reader.
    EXPECT_EQ(found, (std::map<int, Model>{{2, Model::T}, {7, Model::Std}, {9, Model::T}}));
    EXPECT_EQ(probed, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));

    // Both containers are used again, and the stop below depends on found being empty at the
    // start; a leftover entry would end the scan before its first number.
    found.clear();
    probed.clear();
    OnBus([&](ReaderBus& b) {
        ScanPacer pacer(b.LineByteUs(), std::nullopt);
        ScanHooks hooks;
        // Reader 2 is the first to answer, so the scan may finish its turn but must not go on to
        // 3.
        hooks.stop = [&] { return !found.empty(); };
        hooks.probed = [&](int n) { probed.push_back(n); };
        hooks.found = [&](int n, const ProbeHit& hit) { found[n] = hit.model; };
        ScanBus(b, {1, 2, 3, 4}, ModelChoice::T, pacer, hooks);
    });
    EXPECT_EQ(probed, (std::vector<int>{1, 2})) << "a stop is heard before the next number";
}

TEST_F(Core, TheScanAtTheLinesPaceStillFindsReadersThatTurnAroundSlowlyOrTrickle) {
    bus.AddReader({2, sim::Model::PingT, {}});
    bus.AddReader({5, sim::Model::Both, {.delayMs = 30}});                       // slow to turn
    bus.AddReader({7, sim::Model::PingStd, {.splitChunk = 1, .splitGapMs = 8}}); // trickles
    bus.AddReader({9, sim::Model::Both, {.delayMs = 300}});                      // late
    // A pseudo-terminal is used in place of TCP because it has a line setting, and the scan's pace
    // is worked out from the time a byte takes on the line. OnBus can't serve here, since it
    // connects to the TCP port.
    ASSERT_TRUE(bus.OpenPty()) << bus.ErrorText();
    bus.SetLineTiming(true);
    QString error;
    const auto port = ParsePort(QString::fromStdString(bus.PtyPath()), error);
    ASSERT_TRUE(port) << error.toStdString();
    std::map<int, Model> found;
    BusWorker worker(*port, [&](ReaderBus& b) {
        // Open returns a failure or nothing. After a failure the job ends without a scan, and the
        // empty map then fails the comparison at the end.
        if (b.Open())
            return;
        ScanPacer pacer(b.LineByteUs(), std::nullopt);
        ASSERT_TRUE(pacer.Shortened()) << "a serial line's pace is known";
        ScanHooks hooks;
        hooks.found = [&](int n, const ProbeHit& hit) { found[n] = hit.model; };
        ScanBus(b, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, ModelChoice::Both, pacer, hooks);
    });
    QObject wake;
    QObject::connect(
        &worker, &QThread::finished, &wake, [] {}, Qt::QueuedConnection);
    worker.start();
    ASSERT_TRUE(zel::test::WaitFor([&] { return worker.isFinished(); }, 60000));
    worker.wait();
    // A reader missed because the scan moved on too early would be absent from this map, and one
    // credited to a neighbour would stand under a wrong key.
    EXPECT_EQ(found,
              (std::map<int, Model>{{2, Model::T}, {5, Model::T}, {7, Model::Std}, {9, Model::T}}));
}

// The last number's reader answers late after a long quiet stretch of absent numbers: the scan's
// end waits for the replies of its last probes, not for a quiet line it already has.
TEST_F(Core, TheScanHearsALateReplyToItsLastProbeAfterALongQuietStretch) {
    bus.AddReader({13, sim::Model::PingT, {.delayMs = 300}});
    ASSERT_TRUE(bus.OpenPty()) << bus.ErrorText();
    bus.SetLineTiming(true);
    QString error;
    const auto port = ParsePort(QString::fromStdString(bus.PtyPath()), error);
    ASSERT_TRUE(port) << error.toStdString();
    std::vector<int> found;
    BusWorker worker(*port, [&](ReaderBus& b) {
        if (b.Open())
            return;
        ScanPacer pacer(b.LineByteUs(), std::nullopt);
        ScanHooks hooks;
        // A list instead of a map, so a reader reported twice would show as well.
        hooks.found = [&](int n, const ProbeHit&) { found.push_back(n); };
        ScanBus(b, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}, ModelChoice::T, pacer, hooks);
    });
    QObject wake;
    QObject::connect(
        &worker, &QThread::finished, &wake, [] {}, Qt::QueuedConnection);
    worker.start();
    ASSERT_TRUE(zel::test::WaitFor([&] { return worker.isFinished(); }, 60000));
    worker.wait();
    EXPECT_EQ(found, std::vector<int>{13});
}

// Bytes that were no reply count in the turns of numbers left absent only: a reader that answered
// had its reply, and a lone byte is a glitch on the line, not a reader at another speed.
TEST(NoReplies, OnlyTheTurnsOfAbsentNumbersWithAGarbledReplyCount) {
    zel::commission::LinkSnapshot before, after;
    // Sets the stray byte counter of one number in both snapshots. The counters run on, so what
    // matters is the growth between the two and not the later value.
    const auto stray = [&](int n, uint32_t was, uint32_t now) {
        before.readers[n].strayBytes = was;
        after.readers[n].strayBytes = now;
    };
    stray(1, 0, 5);   // absent, a garbled reply: counts
    stray(2, 0, 7);   // answered: its reply was believed
    stray(3, 0, 1);   // absent, one byte: a glitch
    stray(4, 10, 14); // absent, 4 more than before the scan
    stray(6, 0, 9);   // garbled, but not probed by this scan
    // The third argument is the numbers probed, the fourth those that answered.
    const zel::commission::NoReply got =
        zel::commission::NoRepliesAmong(before, after, {1, 2, 3, 4, 5}, {2});
    // Number 1 adds 5 and number 4 adds 14 - 10 = 4. The 7 bytes of number 2, the single byte of 3
    // and the 9 of 6 stay out of the sum.
    EXPECT_EQ(got.bytes, 9u);
    EXPECT_EQ(got.turns, (std::vector<int>{1, 4}));
    EXPECT_FALSE(zel::commission::NoRepliesAmong(before, before, {1, 3, 4}, {}).Seen())
        << "nothing new since the first snapshot";
}

TEST_F(Core, ALineSearchFindsReadersAtTheirLineAndLeavesThePortAtTheReadersLine) {
    bus.AddReader({4, sim::Model::Both, {}});
    ASSERT_TRUE(bus.OpenPty()) << bus.ErrorText();
    bus.SetLineTiming(true);
    // The readers use another speed and parity than the port starts with, so they can't be heard
    // until the search reaches this setting.
    bus.SetReaderLine(*sim::ParseLine("19200,8E1"));
    QString error;
    const auto port = ParsePort(QString::fromStdString(bus.PtyPath()), error);
    ASSERT_TRUE(port) << error.toStdString();
    LineSearchOutcome outcome;
    std::optional<sim::LineFormat> during, after;
    QStringList trying;
    BusWorker worker(*port, [&](ReaderBus& b) {
        if (b.Open())
            return;
        LineSearchHooks hooks;
        hooks.trying = [&](const TLineSettings& line, int) { trying << LineText(line); };
        // Asks the pseudo-terminal itself which setting is in force at the moment of the hit,
        // independent of what the search reports.
        hooks.found = [&](const TLineSettings&, const LineFound&) { during = bus.PtyLine(); };
        // Number 3 has no reader, so the search must also cope with silence at the right setting
        // and still report 4.
        outcome = SearchLine(b, {{3, 4}, ModelChoice::T, 0}, hooks);
        after = bus.PtyLine(); // the port still open
    });
    QObject wake;
    QObject::connect(
        &worker, &QThread::finished, &wake, [] {}, Qt::QueuedConnection);
    worker.start();
    ASSERT_TRUE(zel::test::WaitFor([&] { return worker.isFinished(); }, 60000));
    worker.wait();
    // The port's own speed is tried first, then the next ones, with four framings at each speed
    // before moving on.
    EXPECT_EQ(trying.mid(0, 10),
              (QStringList{"9600 8N2", "9600 8N1", "9600 8E1", "9600 8O1", "19200 8N2", "19200 8N1",
                           "19200 8E1", "19200 8O1", "38400 8N2", "38400 8N1"}));
    // The match at 19200 8E1 is the seventh try, yet all 32 settings are gone through: the search
    // doesn't stop at the first setting that answers.
    EXPECT_EQ(trying.size(), 32);
    // The second half of the list must hold 115200 once for each of the four framings.
    EXPECT_EQ(trying.mid(16, 16).join(",").count("115200"), 4);
    EXPECT_TRUE(trying.at(31) == "1200 8O1") << trying.at(31).toStdString();
    const auto answering = outcome.Answering();
    ASSERT_EQ(answering.size(), 1u);
    EXPECT_EQ(LineText(answering[0].line), "19200 8E1");
    ASSERT_EQ(answering[0].found.size(), 1u);
    EXPECT_EQ(answering[0].found[0].reader, 4);
    // Both values are dereferenced below, and the first stays empty if no reader was found.
    ASSERT_TRUE(during && after);
    EXPECT_EQ(during->Text(), "19200 8E1") << "the port held the setting its reader answered at";
    EXPECT_EQ(after->Text(), "9600 8N2") << "the readers' line again";
    EXPECT_TRUE(outcome.restored);
    EXPECT_GT(outcome.FloorMs(), 0);
}

TEST_F(Core, AReportRecordHoldsWhatTheReaderHoldsAndWhatTheProfileChanged) {
    bus.AddReader({3, sim::Model::Both, {.wrongStore = 6}});
    Serve();
    QString error;
    const auto profile = ParseParameters(R"({"SECURITY_LEVEL": 7})", error);
    ReaderApply applied;
    OnBus([&](ReaderBus& b) {
        ApplyHooks hooks;
        hooks.outcome = [&](const ReaderApply& r) { applied = r; };
        ExecuteApply(b, PlanApply(b, {3}, *profile, {}, hooks), true, hooks);
    });
    // Everything below relies on a failed read-back, where the block sent and the block held
    // differ, so the test stops here on any other status.
    ASSERT_EQ(applied.status, ReaderStatus::Mismatch);
    ReaderRecord record;
    // This is a label for the report and need not match the port the simulator listens on. The
    // record and the meta data carry the same text.
    record.bus = "127.0.0.1:4444";
    record.reader = applied.reader;
    record.model = applied.model;
    record.status = applied.status;
    // The record keeps both blocks: "before" as read while planning and "after" as read back
    // following the write.
    record.before = applied.before;
    record.after = applied.after;
    record.changes = applied.changes;
    record.verification = applied.verification;
    record.error = applied.error;
    ReportMeta meta;
    meta.command = "apply";
    meta.addresses = {3};
    meta.buses = {{"127.0.0.1:4444", BusReach::Reached, {}, {}}};
    const QJsonObject row = ReportJson(meta, {record}).value("readers").toArray()[0].toObject();
    EXPECT_EQ(row.value("status").toString(), "mismatch");
    EXPECT_EQ(row.value("layoutType").toInt(), 2);
    // 07 was sent and stored with its lowest bit flipped, so the reader holds 06. The report must
    // show that 6 under its parameters.
    EXPECT_EQ(row.value("parameters").toObject().value("SECURITY_LEVEL").toInt(), 6)
        << "what the reader holds, not what was sent";
    EXPECT_EQ(row.value("before").toObject().value("SECURITY_LEVEL").toInt(), 5);
    // The changes list what the apply set out to do, 5 to 7, even though the reader ended up at 6.
    // The verification and error fields are what tell the two apart.
    EXPECT_EQ(row.value("changes").toArray(),
              (QJsonArray{QJsonObject{{"name", "SECURITY_LEVEL"}, {"from", 5}, {"to", 7}}}));
    EXPECT_EQ(row.value("verification").toString(), "mismatch");
    EXPECT_EQ(row.value("error").toString(), "SECURITY_LEVEL (byte 6: sent 07, read 06)");
}

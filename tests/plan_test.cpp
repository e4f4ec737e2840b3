// The door plan in-process: its file, the door schedule's import, each door's state and the
// as-built list.
#include "TempDir.h"
#include "files/LoadFile.h"
#include "files/SaveFile.h"
#include "files/SaveStream.h"
#include "plan/AsBuilt.h"
#include "plan/DoorSchedule.h"
#include "plan/DoorStates.h"
#include "plan/PlanFile.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <cerrno>

using namespace zel;
using namespace zel::commission;

namespace {

// The name must be one FindParam knows, since its result is dereferenced at once. Returning a
// reference and not a copy lets a test compare a setting's param pointer with the address of the
// result.
const ParamSpec& Param(const char* name) {
    return *FindParam(name);
}

// Two buses, two groups, three doors: what most cases change one thing of.
const char* const kPlanJson = R"({
  "format": "zel-site", "schemaVersion": 1,
  "site": {"name": "Harbour House", "customer": "Port Authority", "address": "Quay 1",
           "notes": "keys at the gate", "operator": "A. Fitter"},
  "buses": [{"name": "Riser A", "address": "127.0.0.1:4001"},
            {"name": "Riser B", "address": "rfc2217://127.0.0.1:4002"}],
  "groups": [{"name": "Entrance", "parameters": {"SECURITY_LEVEL": 7, "VERIFY_QUALITY": 45}},
             {"name": "Office", "advanced": true, "parameters": {"WIEGAND_FORMAT": 26}}],
  "doors": [
    {"name": "Main entrance", "location": {"building": "A", "floor": "0", "area": "Lobby"},
     "bus": "Riser A", "number": 1, "group": "Entrance", "model": "KR300T", "notes": "glass"},
    {"name": "Server room", "bus": "Riser B", "number": 27, "group": "Entrance"},
    {"name": "Office 2.01", "bus": "Riser A", "number": 2, "group": "Office"}
  ]
})";

// A sample that no longer parses is reported here, and the empty plan returned in its place keeps
// the caller from dereferencing an empty optional.
DoorPlan SamplePlan() {
    QString error;
    auto plan = ParsePlan(kPlanJson, error);
    EXPECT_TRUE(plan) << error.toStdString();
    return plan.value_or(DoorPlan{});
}

// Replaces each occurrence of the text, so `from` has to be long enough to be unique: "bus":
// "Riser B" touches the door, "name": "Riser B" the bus. The check that it occurs at all matters
// because an unmatched replacement would hand back the valid sample and test nothing.
QByteArray Replaced(const char* from, const char* to) {
    QByteArray json(kPlanJson);
    EXPECT_TRUE(json.contains(from)) << from;
    return json.replace(from, to);
}

} // namespace

TEST(PlanFile, SavedPlanLoadsBackWithEveryField) {
    const DoorPlan plan = SamplePlan();
    const QString path = QString::fromStdString(TestTempPath("site.zelsite"));
    ASSERT_EQ(SavePlan(path, plan), "");
    QString error;
    const auto back = LoadPlan(path, error);
    ASSERT_TRUE(back) << error.toStdString();
    EXPECT_EQ(back->site.customer, "Port Authority");
    EXPECT_EQ(back->site.notes, "keys at the gate");
    EXPECT_EQ(back->site.operatorName, "A. Fitter");
    ASSERT_EQ(back->buses.size(), 2u);
    EXPECT_EQ(back->buses[1].address, "rfc2217://127.0.0.1:4002");
    ASSERT_EQ(back->groups.size(), 2u);
    EXPECT_TRUE(back->groups[1].advanced);
    ASSERT_EQ(back->groups[0].profile.settings.size(), 2u);
    // Compares addresses: a loaded setting points at the same parameter description that FindParam
    // returns, not at a copy of it.
    EXPECT_EQ(back->groups[0].profile.settings[1].param, &Param("VERIFY_QUALITY"));
    EXPECT_EQ(back->groups[0].profile.settings[1].value, 45);
    ASSERT_EQ(back->doors.size(), 3u);
    const Door& main = back->doors[0];
    EXPECT_EQ(main.location.area, "Lobby");
    EXPECT_EQ(main.model, Model::T);
    EXPECT_EQ(main.notes, "glass");
    EXPECT_EQ(back->doors[1].number, 27);
    // Comparing the written JSON also covers the fields that have no check of their own above.
    EXPECT_EQ(PlanJson(*back), PlanJson(plan)) << "a plan saved again is the same file";
}

TEST(PlanFile, BadPlanIsRefusedNamingItsJsonPath) {
    const struct {
        const char* from;
        const char* to;
        const char* error;
    } cases[] = {
        {"\"zel-site\"", "\"zel-profile\"", "format: expected \"zel-site\""},
        {"\"schemaVersion\": 1", "\"schemaVersion\": 2", "schemaVersion: version 2"},
        {"\"notes\": \"glass\"", "\"colour\": \"red\"", "doors[0].colour: unknown key"},
        {"\"number\": 27", "\"number\": 300", "doors[1].number: number 300 is outside 1-255"},
        {"\"number\": 27", "\"number\": 0", "doors[1].number: number 0 is outside 1-255"},
        {"\"number\": 27", "\"number\": 2.5", "doors[1].number: expected a whole number"},
        {"\"Server room\"", "\"Main entrance\"",
         "doors[1].name: door 'Main entrance' is planned twice"},
        {"\"Riser A\", \"number\": 2", "\"Riser A\", \"number\": 1",
         "doors[2].number: number 1 on 'Riser A' is planned for 'Main entrance' already"},
        {"\"bus\": \"Riser B\"", "\"bus\": \"Riser C\"", "doors[1].bus: unknown bus 'Riser C'"},
        {"\"group\": \"Office\"", "\"group\": \"Lab\"", "doors[2].group: unknown group 'Lab'"},
        {"\"model\": \"KR300T\"", "\"model\": \"KR900\"",
         "doors[0].model: expected KR300T or KR300/KR500"},
        {"\"VERIFY_QUALITY\": 45", "\"VERIFY_QUALITY\": 4500",
         "groups[0].parameters.VERIFY_QUALITY: 4500 is out of range"},
        {"\"VERIFY_QUALITY\": 45", "\"VERIFY_QUALITY\": 45, \"COLOUR\": 1",
         "groups[0].parameters.COLOUR: unknown setting"},
        {"\"advanced\": true, ", "", "groups[1].parameters: WIEGAND_FORMAT: an advanced setting"},
        {"\"127.0.0.1:4001\"", "\"nowhere\"", "buses[0].address:"},
        {"\"rfc2217://127.0.0.1:4002\"", "\"tcp://127.0.0.1:4001\"",
         "buses[1].address: the bus of 'Riser A' again"},
        {"\"name\": \"Riser B\"", "\"name\": \"Riser A\"",
         "buses[1].name: bus 'Riser A' is named twice"},
        {"\"SECURITY_LEVEL\": 7,", "\"SECURITY_LEVEL\": 7, \"SECURITY_LEVEL\": 6,",
         "groups[].parameters.SECURITY_LEVEL: given twice"},
        {"\"doors\": [", "\"doors\": [}", "doors"},
        {"\"Server room\"", "\"Server\\u001b[2Jroom\"",
         "doors[1].name: a control character (\\x1b) is not taken"},
        {"\"Server room\"", "\"=HYPERLINK(1)\"", "doors[1].name: a formula is not taken"},
        {"\"glass\"", "\"glass\\u0007\"",
         "doors[0].notes: a control character (\\x07) is not taken"},
    };
    for (const auto& c : cases) {
        // Declared inside the loop so that a message left by the previous case cannot satisfy this
        // one.
        QString error;
        EXPECT_FALSE(ParsePlan(Replaced(c.from, c.to), error)) << c.to;
        // A prefix is enough here, which leaves the wording after it free to change.
        EXPECT_TRUE(error.startsWith(c.error)) << c.to << ": " << error.toStdString();
    }
}

TEST(PlanFile, TextFromTheFileReachesAMessageEscaped) {
    QString error;
    EXPECT_FALSE(
        ParsePlan(Replaced("\"bus\": \"Riser B\"", "\"bus\": \"Riser\\u001b[2J\""), error));
    EXPECT_EQ(error, "doors[1].bus: a control character (\\x1b) is not taken");
    // A bus named only in a door (no control character) is quoted as it is.
    EXPECT_FALSE(ParsePlan(Replaced("\"bus\": \"Riser B\"", "\"bus\": \"Riser \\u00e9\""), error));
    EXPECT_EQ(error, QString::fromUtf8("doors[1].bus: unknown bus 'Riser \u00e9'"));
}

namespace {

// The sample plan's site, buses and groups, without doors: what a schedule is imported onto.
DoorPlan Base() {
    DoorPlan base = SamplePlan();
    base.doors.clear();
    return base;
}

// Takes the same route as a user's import: the column text is parsed first, then the schedule is
// read with that mapping. Empty text maps nothing and leaves the columns to be found by their
// headings. The text must be a valid mapping, as the result is dereferenced; refused mappings are
// tested on ParseColumns directly.
std::optional<DoorPlan> Import(const QByteArray& csv, QString& error, const QString& columns = {},
                               const DoorPlan& base = Base()) {
    const auto mapping = ParseColumns(columns, error);
    EXPECT_TRUE(mapping) << error.toStdString();
    return ImportSchedule(csv, *mapping, base, error);
}

// The bus and group names are those of Base(), which the import requires. The second row leaves
// Model empty to show that a door need not plan one, and the third has a floor of -1, which must
// not be mistaken for a formula.
const char* const kSchedule = "Door,Building,Floor,Area,Bus,Number,Group,Model,Notes\n"
                              "Main entrance,A,0,Lobby,Riser A,1,Entrance,KR300T,glass\n"
                              "Server room,A,2,East,Riser B,27,Entrance,,\n"
                              "Archive,A,-1,Basement,Riser A,3,Office,KR300/KR500,\n";

} // namespace

TEST(DoorSchedule, ImportsAScheduleAsSpreadsheetsWriteIt) {
    // The cases spell the same three doors in different ways, so one set of checks serves them
    // all. The byte-order mark is a literal of its own because a hex escape takes in every hex
    // digit that follows, and the D of "Door" is one.
    const struct {
        const char* what;
        QByteArray csv;
    } cases[] = {
        {"comma, LF", kSchedule},
        {"semicolon, CRLF, byte-order mark",
         "\xEF\xBB\xBF"
         "Door;Building;Floor;Area;Bus;Number;Group;Model;Notes\r\n"
         "Main entrance;A;0;Lobby;Riser A;1;Entrance;KR300T;glass\r\n"
         "Server room;A;2;East;Riser B;27;Entrance;;\r\n"
         "Archive;A;-1;Basement;Riser A;3;Office;KR300/KR500;\r\n"},
        {"columns in another order and case, quoted fields, a blank row",
         "NOTES,GROUP,number,door,bus,MODEL,area,floor,building\n"
         "\"glass\",Entrance,1,\"Main entrance\",Riser A,kr300t,Lobby,0,A\n"
         "\n"
         ",\"Entrance\",\"27\",Server room,Riser B,,East,2,A\n"
         ",Office,3,\"Archive\",Riser A,KR300/KR500,Basement,-1,A\n"},
    };
    for (const auto& c : cases) {
        QString error;
        const auto plan = Import(c.csv, error);
        ASSERT_TRUE(plan) << c.what << ": " << error.toStdString();
        // Also shows that the blank row in the third case is skipped and not taken for a door.
        ASSERT_EQ(plan->doors.size(), 3u) << c.what;
        const Door& main = plan->doors[0];
        EXPECT_EQ(main.name, "Main entrance") << c.what;
        EXPECT_EQ(main.location.area, "Lobby") << c.what;
        EXPECT_EQ(main.notes, "glass") << c.what;
        // The third case writes kr300t, so the model is matched without regard to case.
        EXPECT_EQ(main.model, Model::T) << c.what;
        EXPECT_EQ(plan->doors[1].bus, "Riser B") << c.what;
        EXPECT_EQ(plan->doors[1].number, 27) << c.what;
        // An empty Model cell leaves the optional unset. It does not fall back to one of the two
        // models.
        EXPECT_FALSE(plan->doors[1].model) << c.what;
        EXPECT_EQ(plan->doors[2].location.floor, "-1") << c.what;
        EXPECT_EQ(plan->doors[2].model, Model::Std) << c.what;
        EXPECT_EQ(plan->site.name, "Harbour House") << "the base plan's site stays";
        EXPECT_EQ(plan->groups.size(), 2u);
    }
}

TEST(DoorSchedule, AQuotedFieldKeepsItsLineBreaksSeparatorsAndQuotes) {
    QString error;
    // The first record spans two lines of the file. Inside its quotes the semicolon does not split
    // the field, and a doubled quote stands for one.
    const auto plan = Import("Door;Bus;Number;Group;Notes\r\n"
                             "\"Gate; \"\"north\"\"\";Riser A;5;Office;\"opens outward\r\n"
                             "check the closer\"\r\n"
                             "Yard;Riser A;6;Office;\r\n",
                             error);
    ASSERT_TRUE(plan) << error.toStdString();
    ASSERT_EQ(plan->doors.size(), 2u);
    EXPECT_EQ(plan->doors[0].name, "Gate; \"north\"");
    // The CRLF inside the quotes arrives as a single line feed.
    EXPECT_EQ(plan->doors[0].notes, "opens outward\ncheck the closer");
    // The second door proves that reading resumes at the right place after a field with a line
    // break.
    EXPECT_EQ(plan->doors[1].number, 6);
}

TEST(DoorSchedule, ColumnsAreTakenFromTheMappingOrTheirUsualNames) {
    QString error;
    // Riser, Reader no, Security class and Remarks are recognised as bus, number, group and notes.
    // "Door ID" is not recognised as the door, which is what the first import trips over.
    const QByteArray csv = "Door ID,Riser,Reader no,Security class,Floor,Remarks\n"
                           "D-01,Riser A,12,Entrance,1,none\n";
    const auto guessed = Import(csv, error);
    ASSERT_FALSE(guessed) << "no column is called anything like door";
    EXPECT_EQ(error, "row 1: no column for door (name it with --columns door=COLUMN)");

    // Naming one column is enough: the fields left out of the mapping are still found by their
    // headings.
    const auto plan = Import(csv, error, "door=Door ID");
    ASSERT_TRUE(plan) << error.toStdString();
    EXPECT_EQ(plan->doors[0].name, "D-01");
    EXPECT_EQ(plan->doors[0].bus, "Riser A");
    EXPECT_EQ(plan->doors[0].number, 12);
    EXPECT_EQ(plan->doors[0].group, "Entrance");
    EXPECT_EQ(plan->doors[0].notes, "none");

    // A preview succeeds where the import failed, since it is there to let the columns be chosen.
    // A field with no recognised heading has an empty guess, and the records include the heading
    // row, hence 2 for one door.
    const auto preview = PreviewSchedule(csv, error);
    ASSERT_TRUE(preview) << error.toStdString();
    EXPECT_EQ(preview->table.records.size(), 2u);
    EXPECT_EQ(preview->guessed[size_t(ScheduleField::Number)], "Reader no");
    EXPECT_EQ(preview->guessed[size_t(ScheduleField::Door)], "");
}

TEST(DoorSchedule, APreviewOffersOnlyTheFirstRows) {
    QByteArray csv = "Door,Bus,Number,Group\n";
    // Both %1 are filled by the one arg call, so i = 7 gives "D7,Riser A,7,Office". The 50 rows
    // have to outnumber kPreviewRows, or nothing would be cut off.
    for (int i = 1; i <= 50; ++i)
        csv += QStringLiteral("D%1,Riser A,%1,Office\n").arg(i).toUtf8();
    QString error;
    const auto preview = PreviewSchedule(csv, error);
    ASSERT_TRUE(preview) << error.toStdString();
    EXPECT_EQ(preview->table.records.size(), size_t(kPreviewRows) + 1);
    // The last record kept is door number kPreviewRows, so the rows come from the start of the
    // file and in order.
    EXPECT_EQ(preview->table.records.back()[0], QStringLiteral("D%1").arg(kPreviewRows));
}

TEST(DoorSchedule, BadColumnMappingIsRefused) {
    // An unknown field gets the same message as a missing equals sign. A field given twice is
    // refused even when the two columns differ, as there would be no telling which one counts.
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"door", "'door': expected FIELD=COLUMN"},
        {"colour=Door", "'colour=Door': expected FIELD=COLUMN"},
        {"door=Door,door=Name", "door: given twice"},
    };
    for (const auto& c : cases) {
        QString error;
        EXPECT_FALSE(ParseColumns(c.text, error)) << c.text;
        EXPECT_TRUE(error.startsWith(c.error)) << c.text << ": " << error.toStdString();
    }
}

TEST(DoorSchedule, BadScheduleIsRefusedNamingTheRowAndColumn) {
    // The heading is row 1 and the good door row 2, so whatever a case appends is row 3 in its
    // message. Rows are counted from 1 with the heading included, as a spreadsheet numbers them.
    const QByteArray head = "Door,Bus,Number,Group,Floor,Notes\n";
    const QByteArray good = "Main entrance,Riser A,1,Entrance,0,\n";
    // A cell that begins with =, @ or + is refused as a formula, even in a column such as Floor
    // that is free text. A file holding just a byte-order mark and blank lines counts as empty,
    // while a heading without doors is reported at row 2, where the first door would be. The
    // literal with \xff is split because the f of "fice" would otherwise be read as part of the
    // hex escape.
    const struct {
        QByteArray csv;
        QString columns;
        const char* error;
    } cases[] = {
        {"", {}, "the file is empty"},
        {"\xEF\xBB\xBF\r\n\r\n", {}, "the file is empty"},
        {head, {}, "row 2: the schedule has no doors"},
        {head + good + "Main entrance,Riser A,2,Office,1,\n",
         {},
         "row 3, column 'Door': door 'Main entrance' is planned twice"},
        {head + good + "Lift,Riser A,1,Office,1,\n",
         {},
         "row 3, column 'Number': number 1 on 'Riser A' is planned for 'Main entrance' already"},
        {head + good + "Lift,Riser C,2,Office,1,\n",
         {},
         "row 3, column 'Bus': unknown bus 'Riser C'"},
        {head + good + "Lift,Riser A,2,Lab,1,\n", {}, "row 3, column 'Group': unknown group 'Lab'"},
        {head + good + "Lift,Riser A,256,Office,1,\n",
         {},
         "row 3, column 'Number': number 256 is outside 1-255"},
        {head + good + "Lift,Riser A,0,Office,1,\n",
         {},
         "row 3, column 'Number': number 0 is outside 1-255"},
        {head + good + "Lift,Riser A,twelve,Office,1,\n",
         {},
         "row 3, column 'Number': 'twelve' is no whole number"},
        {head + good + "=HYPERLINK(\"x\"),Riser A,2,Office,1,\n",
         {},
         "row 3, column 'Door': a formula is not taken"},
        {head + good + "Lift,Riser A,2,Office,@SUM(A1),\n",
         {},
         "row 3, column 'Floor': a formula is not taken"},
        {head + good + "Lift,Riser A,2,Office,+1+2,\n",
         {},
         "row 3, column 'Floor': a formula is not taken"},
        {head + good + "Lift\x1b]0;owned\x07,Riser A,2,Office,1,\n",
         {},
         "row 3, column 'Door': a control character (\\x1b) is not taken"},
        {head + good + "Lift,Riser A,2,Office,1,\"a\nb\x1b[2J\"\n",
         {},
         "row 3, column 'Notes': a control character (\\x1b) is not taken"},
        {head + good + "Lift,Riser A,2,Office,1,\"open\n",
         {},
         "row 3: a quoted field is not closed"},
        {head + good +
             "Lift,Riser A,2,Of\xff"
             "fice,1,\n",
         {},
         "row 3: not UTF-8 text"},
        {head + good, "number=Reader no", "row 1: no column 'Reader no' for number"},
        {"Door,Number,Group\n" + good,
         {},
         "row 1: no column for bus (name it with --columns bus=COLUMN)"},
    };
    for (const auto& c : cases) {
        QString error;
        EXPECT_FALSE(Import(c.csv, error, c.columns)) << c.csv.toStdString();
        // The whole message is compared, not its start, so rewording one in the importer means
        // changing it here too.
        EXPECT_EQ(error, c.error) << c.csv.toStdString();
    }
}

TEST(DoorSchedule, MoreRowsThanASiteHasAreRefused) {
    QByteArray csv = "Door,Bus,Number,Group\n";
    // A row is 22 bytes, so 100,000 of them with the heading make 2,200,022 bytes, and the buffer
    // does not grow inside the loop.
    csv.reserve(3'000'000);
    // The rows are identical, so the second door would be refused as planned twice. Getting the
    // row limit's message instead shows that the limit applies before the doors are looked at.
    for (int i = 0; i < 100'000; ++i)
        csv += "Door,Riser A,1,Office\n";
    QString error;
    EXPECT_FALSE(Import(csv, error));
    // The limit in the message is one above kMaxScheduleRows because the heading takes up a row as
    // well.
    EXPECT_EQ(error, QStringLiteral("more than %1 rows").arg(kMaxScheduleRows + 1));
}

TEST(DoorSchedule, WithoutABaseBusesComeFromThePortColumnAndGroupsFromTheirNames) {
    QString error;
    // Riser A stands in two rows with the same port and must become one bus, so three doors give
    // two buses, in the order they first appear.
    const QByteArray csv = "Door,Riser,Reader no,Security class,Port\n"
                           "Main entrance,Riser A,1,Entrance,COM1\n"
                           "Server room,Riser B,27,Office,127.0.0.1:4444\n"
                           "Archive,Riser A,3,Office,COM1\n";
    // An empty plan as the base is what makes the import build buses and groups. With a base that
    // has them, an unknown name is an error instead.
    const auto plan = Import(csv, error, {}, DoorPlan{});
    ASSERT_TRUE(plan) << error.toStdString();
    ASSERT_EQ(plan->buses.size(), 2u);
    EXPECT_EQ(plan->buses[1].name, "Riser B");
    EXPECT_EQ(plan->buses[1].address, "127.0.0.1:4444");
    ASSERT_EQ(plan->groups.size(), 2u);
    // A schedule gives no more than a group's name, so the group is created without settings.
    EXPECT_TRUE(plan->groups[0].profile.settings.empty());

    // With no buses in the base the Port column becomes compulsory, the rows of one bus have to
    // agree on its port, and each port has to be an address that can be parsed.
    const struct {
        QByteArray csv;
        const char* error;
    } bad[] = {
        {"Door,Bus,Number,Group\nA,Riser A,1,Office\n",
         "row 1: no column for port: the base plan has no buses, so the schedule must give each "
         "bus's address"},
        {"Door,Bus,Number,Group,Port\nA,Riser A,1,Office,COM1\nB,Riser A,2,Office,COM2\n",
         "row 3, column 'Port': bus 'Riser A' has the port 'COM1' in an earlier row"},
        {"Door,Bus,Number,Group,Port\nA,Riser A,1,Office,COM1\nB,Riser B,2,Office,nowhere\n",
         "row 3, column 'Port': 'nowhere': expected COMn, a device path, host:port or host,port"},
    };
    for (const auto& c : bad) {
        EXPECT_FALSE(Import(c.csv, error, {}, DoorPlan{})) << c.csv.toStdString();
        EXPECT_EQ(error, c.error) << c.csv.toStdString();
    }
}

namespace {

// A reader's block: its own words from `identity`, every setting at its lowest value but those
// given.
Block ReaderBlock(int identity, std::initializer_list<std::pair<const char*, uint16_t>> set) {
    // Three layers, and their order matters: a byte pattern from `identity`, then the lowest value
    // for each setting, then the values given. Bytes that belong to no setting keep the pattern,
    // so two blocks with equal settings but different identities still differ, which is how a
    // swapped reader is told apart. The pattern wraps at 256: identity 9 gives byte 2 the value
    // 279 + 14 - 256 = 37.
    Block b{};
    for (size_t i = 0; i < b.size(); ++i)
        b[i] = uint8_t(identity * 31 + int(i) * 7);
    // The first two bytes are the same for every identity, so they do not help to tell readers
    // apart.
    b[0] = 2;
    b[1] = 0;
    for (const ParamSpec& p : kParamSpecs)
        SetSetting(b, p, p.min);
    for (const auto& [name, value] : set)
        SetSetting(b, Param(name), value);
    return b;
}

// What the group Entrance wants, on reader `identity`.
Block EntranceBlock(int identity = 1) {
    // These are the two parameters the sample plan gives to Entrance. Changing them there means
    // changing them here, or the doors judged done would come out as differing.
    return ReaderBlock(identity, {{"SECURITY_LEVEL", 7}, {"VERIFY_QUALITY", 45}});
}

// An apply that wrote reader 1 of Riser A (spelled with its scheme) and read back `after`.
JournalEntry ApplyEntry(int64_t id, const Block& after, const char* bus = "tcp://127.0.0.1:4001") {
    // Describes a write that went as intended: the block sent and the block read back are the
    // same. The default bus address has the tcp scheme while the plan's has none, so the plain
    // cases also depend on the two spellings being matched.
    JournalEntry e;
    e.id = id;
    e.kind = JournalKind::Apply;
    e.startedAt = "2027-01-04T10:00:00Z";
    e.finishedAt = "2027-01-04T10:00:05Z";
    e.operatorName = "A. Fitter";
    JournalReader r;
    r.bus = bus;
    r.reader = 1;
    // Every setting starts at its lowest value, so the block before the write differs from what
    // Entrance wants.
    r.before = ReaderBlock(1, {});
    r.sent = after;
    r.after = after;
    r.status = ReaderStatus::Written;
    e.readers.push_back(r);
    return e;
}

// Bus and number are those planned for Main entrance, the door whose verdict the table below
// checks. The false says that a single reader answers at the number, and the last member, left
// empty, is the reason a block could not be read.
FoundReader At1(std::optional<Block> block, Model model = Model::T) {
    return {"Riser A", 1, model, block, false, {}};
}

} // namespace

TEST(DoorStates, EachDoorGetsTheStateItsReaderAndTheJournalShow) {
    const DoorPlan plan = SamplePlan();
    // The cases also fix which finding wins. A lost bus outweighs a reader with the right settings
    // and a journal entry, and settings that differ outweigh an older verification. A door is done
    // when its reader holds the group's settings and the newest entry for it, not undone, left
    // exactly this block on this bus. Hence entry 6 with security level 6 cancels entry 4, and a
    // reader of identity 9 gains nothing from an entry about identity 1.
    const struct {
        const char* what;
        std::vector<FoundReader> readers;
        std::map<QString, QString> lost;
        std::vector<JournalEntry> history; // newest first
        DoorState state;
        const char* reason;
        // The journal entry that verified the door, or 0 where none did.
        int64_t entry;
    } cases[] = {
        {"nothing answers", {}, {}, {}, DoorState::Missing, "no reader answers at 1", 0},
        {"a reader of the other model",
         {At1(EntranceBlock(), Model::Std)},
         {},
         {},
         DoorState::WrongModel,
         "a KR300/KR500 answers, KR300T planned",
         0},
        {"two readers at its number",
         {{"Riser A", 1, Model::T, EntranceBlock(), true, {}}},
         {},
         {},
         DoorState::Several,
         "several readers answer at 1",
         0},
        {"another security level",
         {At1(ReaderBlock(1, {{"SECURITY_LEVEL", 5}, {"VERIFY_QUALITY", 45}}))},
         {},
         {ApplyEntry(4, EntranceBlock())},
         DoorState::Differs,
         "SECURITY_LEVEL 5, Entrance wants 7",
         0},
        {"its group's settings, nothing in the journal",
         {At1(EntranceBlock())},
         {},
         {},
         DoorState::Unverified,
         "holds its group's settings, but no journal entry has verified it",
         0},
        {"verified by an apply",
         {At1(EntranceBlock())},
         {},
         {ApplyEntry(4, EntranceBlock())},
         DoorState::Done,
         "",
         4},
        {"verified on the bus spelled without its scheme",
         {At1(EntranceBlock())},
         {},
         {ApplyEntry(4, EntranceBlock(), "127.0.0.1:4001")},
         DoorState::Done,
         "",
         4},
        {"verified on another bus",
         {At1(EntranceBlock())},
         {},
         {ApplyEntry(4, EntranceBlock(), "127.0.0.1:4009")},
         DoorState::Unverified,
         "holds its group's settings, but no journal entry has verified it",
         0},
        {"the verifying apply was undone",
         {At1(EntranceBlock())},
         {},
         {[] {
             // A lambda called on the spot, because the entry needs a change that the initialiser
             // list cannot make by itself.
             JournalEntry e = ApplyEntry(4, EntranceBlock());
             // A non-zero undoneBy takes away the entry's worth as proof, though the block it
             // recorded still matches the reader.
             e.undoneBy = 5;
             return e;
         }()},
         DoorState::Unverified,
         "holds its group's settings, but no journal entry has verified it",
         0},
        {"a later write left other settings",
         {At1(EntranceBlock())},
         {},
         {ApplyEntry(6, ReaderBlock(1, {{"SECURITY_LEVEL", 6}})), ApplyEntry(4, EntranceBlock())},
         DoorState::Unverified,
         "holds its group's settings, but no journal entry has verified it",
         0},
        {"the verified reader was swapped for another",
         {At1(EntranceBlock(9))},
         {},
         {ApplyEntry(4, EntranceBlock(1))},
         DoorState::Unverified,
         "holds its group's settings, but no journal entry has verified it",
         0},
        {"found unchanged by an apply",
         {At1(EntranceBlock())},
         {},
         {[] {
             JournalEntry e = ApplyEntry(7, EntranceBlock());
             e.readers[0].status = ReaderStatus::Unchanged;
             e.readers[0].before = EntranceBlock();
             // Nothing was written, so there is no block read back. The block from before the
             // apply has to serve as the proof instead.
             e.readers[0].after.reset();
             return e;
         }()},
         DoorState::Done,
         "",
         7},
        {"its bus lost",
         {At1(EntranceBlock())},
         {{"Riser A", "connection refused"}},
         {ApplyEntry(4, EntranceBlock())},
         DoorState::NotReached,
         "its bus was not reached: connection refused",
         0},
        {"its block could not be read",
         {{"Riser A", 1, Model::T, std::nullopt, false, "checksum"}},
         {},
         {},
         DoorState::NotReached,
         "its settings could not be read: checksum",
         0},
    };
    for (const auto& c : cases) {
        // The braces build the findings from the readers that answered and the buses that were
        // lost, the latter keyed by bus name with the reason as value.
        const DoorCheck check = JudgeDoors(plan, {c.readers, c.lost}, c.history);
        // The plan's three doors get a verdict whatever was found. The cases set up the first of
        // them, so the others are not looked at.
        ASSERT_EQ(check.doors.size(), 3u);
        const DoorVerdict& v = check.doors[0];
        EXPECT_EQ(v.door.name, "Main entrance");
        // Comparing the names instead of the enum values makes a failure print states that can be
        // read.
        EXPECT_EQ(DoorStateName(v.state), std::string(DoorStateName(c.state))) << c.what;
        EXPECT_EQ(v.reason, c.reason) << c.what;
        EXPECT_EQ(v.entry, c.entry) << c.what;
        if (c.entry != 0) {
            // Operator and time come from ApplyEntry, and the time is the one at which the apply
            // finished, not the one at which it started.
            EXPECT_EQ(v.verifiedBy, "A. Fitter") << c.what;
            EXPECT_EQ(v.verifiedAt, "2027-01-04T10:00:05Z") << c.what;
        }
    }
}

TEST(DoorStates, AnAdvancedSettingCountsOnlyInAGroupThatAllowsIt) {
    DoorPlan plan = SamplePlan();
    // Office 2.01 (Riser A, 2) is in Office, which sets WIEGAND_FORMAT and allows it.
    const Block wrongFormat = ReaderBlock(2, {{"WIEGAND_FORMAT", 34}});
    const FoundReader office{"Riser A", 2, Model::T, wrongFormat, false, {}};
    EXPECT_EQ(JudgeDoors(plan, {{office}, {}}, {}).doors[2].state, DoorState::Differs);
    // Same reader and same settings, but now WIEGAND_FORMAT is left out of the comparison. Nothing
    // else differs, and with an empty journal the door ends as unverified, not done.
    plan.groups[1].advanced = false;
    EXPECT_EQ(JudgeDoors(plan, {{office}, {}}, {}).doors[2].state, DoorState::Unverified)
        << "a group without advanced settings leaves them as the reader has them";
}

TEST(DoorStates, SummarySaysDoneOfPlannedThenEachStateThenUnplannedReaders) {
    const DoorPlan plan = SamplePlan();
    const FoundReader serverRoom{"Riser B", 27, Model::T, EntranceBlock(3), false, {}};
    // One apply that covered two readers on two buses. The second starts as a copy of the first,
    // so its bus, number and resulting block all have to be replaced, or Server room would not be
    // matched to it.
    JournalEntry both = ApplyEntry(4, EntranceBlock());
    JournalReader second = both.readers[0];
    second.bus = "rfc2217://127.0.0.1:4002";
    second.reader = 27;
    second.after = EntranceBlock(3);
    both.readers.push_back(second);
    // Two planned doors and a reader at 19 that no door has. Nothing answers for Office 2.01,
    // which accounts for the one missing door.
    const std::vector<FoundReader> one{
        At1(EntranceBlock()), serverRoom, {"Riser A", 19, Model::T, EntranceBlock(4), false, {}}};
    const DoorCheck check = JudgeDoors(plan, {one, {}}, {both});
    EXPECT_EQ(check.Count(DoorState::Done), 2);
    EXPECT_FALSE(check.AllDone());
    EXPECT_EQ(DoorSummary(check),
              "2 of 3 doors done; 1 missing; 1 unplanned reader at 19 on Riser A");

    std::vector<FoundReader> more = one;
    // The new readers are added out of order on purpose of the check below: 200 on Riser B comes
    // before 9 on Riser A, yet the summary lists 9 and 19 on Riser A first and then 200 on Riser
    // B.
    more.push_back({"Riser B", 200, Model::Std, std::nullopt, false, {}});
    more.push_back({"Riser A", 9, Model::T, EntranceBlock(5), false, {}});
    // Office 2.01 now answers with the format its group wants. No journal entry covers it, so it
    // moves from missing to not verified and the count of done doors stays at 2.
    more.push_back({"Riser A", 2, Model::T, ReaderBlock(2, {{"WIEGAND_FORMAT", 26}}), false, {}});
    const DoorCheck all = JudgeDoors(plan, {more, {}}, {both});
    EXPECT_EQ(DoorSummary(all),
              "2 of 3 doors done; 1 not verified; 3 unplanned readers at 9, 19 on Riser A and 200 "
              "on Riser B");
    ASSERT_EQ(all.unplanned.size(), 3u);
    // The list itself is in sorted order too, not just the text: its last reader is the one at
    // 200, the single Std model among the three.
    EXPECT_EQ(all.unplanned[2].model, Model::Std);
}

TEST(AsBuilt, TheListHoldsEveryDoorsValuesAndNeutralisesItsCells) {
    DoorPlan plan = SamplePlan();
    // The name is set on the finished plan because ParsePlan would refuse it as a formula.
    plan.doors[1].name = "=cmd|' /C calc'!A0"; // a name typed in, unchecked as a file's would be
    const DoorCheck check =
        JudgeDoors(plan, {{At1(EntranceBlock())}, {}}, {ApplyEntry(4, EntranceBlock())});
    const QString csv = QString::fromUtf8(AsBuiltCsv(check));
    // The text ends with a line break, which would leave an empty last piece if empty parts were
    // kept. What remains is the heading and three doors.
    const QStringList lines = csv.split("\r\n", Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 4);
    EXPECT_TRUE(lines[0].startsWith("Door,Building,Floor,Area,Bus,Number,Group,Model,Identity,"
                                    "USING_MASTER_AUTHENICATION,SECURITY_LEVEL,"));
    EXPECT_TRUE(lines[0].endsWith(",State,Verified at,Verified by,Journal entry"));
    // Nine columns about the door and its reader, one for each parameter, then four about its
    // state. The index arithmetic below rests on this layout.
    EXPECT_EQ(lines[0].count(',') + 1, 9 + int(kParamSpecs.size()) + 4);
    // Splitting at commas works because no value in this row contains one. A quoted field would
    // need a real CSV reader.
    const QStringList main = lines[1].split(',');
    EXPECT_EQ(main.mid(0, 9), QStringList({"Main entrance", "A", "0", "Lobby", "Riser A", "1",
                                           "Entrance", "KR300T", IdentityText(EntranceBlock())}));
    // The settings begin at column 9, and the heading checked above puts SECURITY_LEVEL second
    // among them.
    EXPECT_EQ(main[9 + 1], "7") << "SECURITY_LEVEL";
    EXPECT_EQ(main.mid(main.size() - 4),
              QStringList({"done", "2027-01-04T10:00:05Z", "A. Fitter", "4"}));
    // The leading apostrophe makes a spreadsheet take the cell as text instead of running it.
    // Model and identity are empty, as the plan names no model and no reader answered.
    EXPECT_TRUE(lines[2].startsWith("'=cmd|' /C calc'!A0,,,,Riser B,27,Entrance,,"))
        << lines[2].toStdString();
    EXPECT_TRUE(lines[2].endsWith(",missing,,,")) << lines[2].toStdString();

    const AsBuiltSheet punch = PunchSheet(check);
    // Main entrance is done and so left out. The rest keep the plan's order, which puts Server
    // room, number 27, first.
    ASSERT_EQ(punch.rows.size(), 2u) << "the two doors not done";
    EXPECT_EQ(punch.rows[0][6].text, "missing");
    EXPECT_EQ(punch.rows[0][7].text, "no reader answers at 27");
}

TEST(AsBuilt, AListThatCannotBeWrittenLeavesTheOldFile) {
    // With no findings and no journal the three doors are missing, which is enough content for a
    // list to be written.
    const DoorCheck check = JudgeDoors(SamplePlan(), {}, {});
    for (const char* name : {"as-built.xlsx", "as-built.csv"}) {
        const QString path = QString::fromStdString(TestTempPath(name));
        // The old file has to be in place before writes are made to fail, since SaveFile is
        // expected to succeed here.
        ASSERT_EQ(SaveFile(path, "the old list"), "");
        // From here on a write fails as it would on a full disk, with -1 returned and errno set to
        // ENOSPC.
        SetWriteCall([](int, const void*, size_t) -> ssize_t {
            errno = ENOSPC;
            return -1;
        });
        const QString why = SaveAsBuilt(path, check);
        // Restored before the first check on purpose: an ASSERT that fails returns from the test
        // at once, and the failing write call would stay in force for the tests that run after it.
        SetWriteCall(nullptr);
        EXPECT_TRUE(why.startsWith(path + ": ")) << why.toStdString();
        QByteArray after;
        ASSERT_EQ(LoadRegularFile(path, 1 << 20, after), "");
        EXPECT_EQ(after, "the old list") << name;

        // The same list and path now succeed, so the failure above came from the write and not
        // from the content.
        ASSERT_EQ(SaveAsBuilt(path, check), "");
        ASSERT_EQ(LoadRegularFile(path, 1 << 20, after), "");
        // Both sides are booleans: the zip signature PK has to be present for the .xlsx and absent
        // for the .csv, so one line checks both formats.
        EXPECT_EQ(after.startsWith("PK"), QString(name).endsWith(".xlsx"))
            << "an .xlsx is a zip archive, a .csv is not";
    }
    // The format is chosen by the file name's ending, and one that is neither of the two is
    // refused with a message.
    EXPECT_EQ(SaveAsBuilt("as-built.ods", check), "as-built.ods: expected a .csv or .xlsx file");
}

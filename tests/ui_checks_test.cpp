// The window's own checks before it writes: values outside their settings' ranges, a change of
// how the reader listens on the line, and what a saved profile may carry.
#include "ReaderWindowFixture.h"
#include "protocol/ReaderCommands.h"
#include "files/ProfileFile.h"
#include "ui/main/ParamPage.h"

#include <QCheckBox>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

constexpr uint8_t kPingT = zel::reader::cmdPingT;
constexpr uint8_t kWriteParams = zel::reader::cmdWriteParams;
constexpr uint8_t kReadParams = zel::reader::cmdReadParams;
constexpr size_t kUsingRelay = 8;
constexpr size_t kCommSpeed = 10;
constexpr size_t kBrightness = 12;
constexpr size_t kUsingChecksum = 34;

class ChecksTest : public ReaderWindowTest {
protected:
    QJsonObject SavedParameters(const QString& name) {
        const QString path = dir.filePath(name);
        EXPECT_TRUE(ui.Window().SaveProfileTo(path));
        QString error;
        EXPECT_TRUE(zel::commission::LoadProfile(path, error)) << error.toStdString();
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return QJsonDocument::fromJson(f.readAll()).object().value("parameters").toObject();
    }

    QTemporaryDir dir;
};

} // namespace

// A reader whose auto exposure reports a brightness outside 0-1000: the page shows it and says
// so, and the write refuses it like any value out of range.
TEST_F(ChecksTest, FingerScanResultOutOfRangeIsNamedAndItsWriteRefused) {
    bus.SetExposureResult(kReader, 65535, 22);
    ui.Click("btnFPS");
    const QString line = "EXP_BRIGHTNESS: 65535 is out of range (0 - 1000)";
    EXPECT_EQ(NewLines(), (QStringList{"Auto-Exposure ...", "Success !!!", line}));
    EXPECT_EQ(ui.Text("edt02_05"), "65535");

    bus.ClearRequests();
    ui.Click("btnWrite");
    EXPECT_EQ(NewLines(), (QStringList{"Write ZEL Parameter", "Invalid Number", line}));
    EXPECT_EQ(ui.Window().focusWidget(), ui.Find("edt02_05"));
    EXPECT_EQ(Commands(), std::vector<uint8_t>{kPingT}) << "nothing but the probe";
    EXPECT_EQ(Word(kReader, kBrightness), 200);
}

// The check looks at the very fields the write takes its words from: another control in the
// window that bears a field's name and holds a good value does not let a bad field through.
TEST_F(ChecksTest, TheWriteChecksThePagesOwnFieldsNotAControlOfTheSameName) {
    auto* lookalike = new QLineEdit("40", &ui.Window());
    lookalike->setObjectName("edt02_10");
    QLineEdit* field = ui.Find<zel::ParamPage>("tabZEL02")->Field(10);
    field->setText("1 0");

    ui.Click("btnWrite");
    EXPECT_EQ(NewLines(),
              (QStringList{"Write ZEL Parameter", "Invalid Number",
                           "REGISTER_QUALITY: '1 0' is not a whole number (30 - 100)"}));
    EXPECT_EQ(ui.Window().focusWidget(), field);
    EXPECT_EQ(Commands(), std::vector<uint8_t>{kPingT}) << "nothing but the probe";
}

// A greyed advanced field is not written from the page, so only its digits are checked; with
// advanced mode on it is written, so its range is.
TEST_F(ChecksTest, AnAdvancedFieldsRangeCountsOnlyWhenTheWriteTakesIt) {
    SetWord(kReader, kUsingRelay, 5);
    ui.Click("btnRead");
    ASSERT_EQ(ui.Text("edt02_03"), "5");
    ui.Type("edt02_02", "7");
    ui.Click("btnWrite");
    EXPECT_EQ(NewLines().last(), "Verified");
    EXPECT_EQ(Word(kReader, 6), 7);
    EXPECT_EQ(Word(kReader, kUsingRelay), 5);

    ui.DoubleClick("lblTx");
    ui.Click("btnWrite");
    EXPECT_EQ(NewLines(), (QStringList{"Advanced mode on", "Write ZEL Parameter", "Invalid Number",
                                       "USING_RELAY: 5 is out of range (0 - 1)"}));
    EXPECT_EQ(ui.Window().focusWidget(), ui.Find("edt02_03"));
}

// With advanced mode on, a write that changes the reader's speed or checksum setting asks; No
// sends nothing, Yes writes, and a write that leaves both as the reader has them asks nothing.
TEST_F(ChecksTest, ChangingHowTheReaderListensAsksFirst) {
    struct Case {
        const char* name;
        const char* field;
        const char* value;
        QMessageBox::StandardButton answer;
        QString question; // empty: none asked
        size_t offset;
        uint16_t stored;
    };
    const Case cases[] = {
        {"speed, No", "edt02_04", "96", QMessageBox::No, "COMM_SPEED from 17 to 96", kCommSpeed,
         17},
        {"checksum, No", "edt02_14", "1", QMessageBox::No, "USING_CHECKSUM from 0 to 1",
         kUsingChecksum, 0},
        {"speed, Yes", "edt02_04", "96", QMessageBox::Yes, "COMM_SPEED from 17 to 96", kCommSpeed,
         96},
        {"speed as the reader has it", "edt02_04", "96", QMessageBox::No, "", kCommSpeed, 96},
        {"another setting", "edt02_02", "8", QMessageBox::No, "", 6, 8},
    };
    ui.DoubleClick("lblTx");
    ui.Click("btnRead");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui.Type(c.field, c.value);
        ui.AnswerQuestions(c.answer);
        const qsizetype asked = ui.Questions().size();
        NewLines();
        bus.ClearRequests();
        ui.Click("btnWrite");
        if (c.question.isEmpty()) {
            EXPECT_EQ(ui.Questions().size(), asked);
        } else {
            ASSERT_EQ(ui.Questions().size(), asked + 1);
            EXPECT_TRUE(ui.Questions().last().contains(c.question))
                << ui.Questions().last().toStdString();
        }
        const bool sent = c.question.isEmpty() || c.answer == QMessageBox::Yes;
        EXPECT_EQ(NewLines().last(), sent ? "Verified" : "Write cancelled: nothing sent");
        EXPECT_EQ(Commands(),
                  sent ? (std::vector<uint8_t>{kPingT, kReadParams, kWriteParams, kReadParams})
                       : (std::vector<uint8_t>{kPingT, kReadParams}));
        EXPECT_EQ(Word(kReader, c.offset), c.stored);
        if (!sent)
            ui.Click("btnRead"); // back to what the reader holds
    }
}

// Each reader's auto-exposure result stays out of a profile unless asked for, and no value a
// profile could not load is ever saved: such a setting is left out and named in the log.
TEST_F(ChecksTest, SaveProfileLeavesOutExposureUnlessIncludedAndEveryValueOutOfRange) {
    bus.SetExposureResult(kReader, 65535, 22);
    ui.Click("btnFPS");
    ui.Type("edt02_02", "12");
    NewLines();

    QJsonObject saved = SavedParameters("plain.json");
    EXPECT_FALSE(saved.contains("EXP_BRIGHTNESS"));
    EXPECT_FALSE(saved.contains("EXP_GAIN"));
    EXPECT_FALSE(saved.contains("SECURITY_LEVEL"));
    EXPECT_EQ(saved.value("VERIFY_QUALITY").toInt(), 30);
    EXPECT_EQ(NewLines(),
              (QStringList{"Left out of the profile: SECURITY_LEVEL: 12 is out of "
                           "range (1 - 9)",
                           "Profile saved: " + dir.filePath("plain.json") +
                               ", 11 settings (EXP_BRIGHTNESS and EXP_GAIN left out)"}));

    ui.Click("chkIncludeExposure");
    ASSERT_TRUE(ui.Find<QCheckBox>("chkIncludeExposure")->isChecked());
    saved = SavedParameters("exposure.json");
    EXPECT_FALSE(saved.contains("EXP_BRIGHTNESS"));
    EXPECT_EQ(saved.value("EXP_GAIN").toInt(), 22);
    EXPECT_EQ(NewLines(),
              (QStringList{"Left out of the profile: SECURITY_LEVEL: 12 is out of range (1 - 9)",
                           "Left out of the profile: EXP_BRIGHTNESS: 65535 is out of range (0 - "
                           "1000)",
                           "Profile saved: " + dir.filePath("exposure.json") + ", 12 settings"}));
}

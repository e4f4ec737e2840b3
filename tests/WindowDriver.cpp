/*
 * Sends mouse and key events to widgets looked up by object name under one real main window, and
 * reads their state back. Higher steps such as connecting or searching are built from the same
 * clicks and keys. A polling timer runs from construction on and answers modal boxes from inside
 * their own event loops, so a call that opens a box still returns. Log positions are plain line
 * counts, taken before an action and handed back to read what it added.
 */
#include "WindowDriver.h"

#include "comm/EventPump.h"
#include "ui/main/Lamp.h"
#include "ui/main/MessageLog.h"
#include "ui/SpinField.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Calls its function once, at the first palette change of the widget it watches.
class PaletteWatch : public QObject {
public:
    // The watched widget is the parent, so a watch that never fires goes away with it.
    PaletteWatch(QWidget* watched, std::function<void()> fn)
        : QObject(watched), FFn(std::move(fn)) {
        watched->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::PaletteChange && FFn) {
            // The function is moved out and the filter removed before the call, because fn may
            // pump events and a second palette change would otherwise run it again.
            auto fn = std::move(FFn);
            FFn = nullptr;
            watched->removeEventFilter(this);
            fn();
            // Deletion waits for the event loop, since this object's own filter is still on the
            // stack.
            deleteLater();
        }
        return false;
    }

private:
    std::function<void()> FFn;
};

} // namespace

WindowDriver::WindowDriver(const QString& settingsFile)
    : FWindow(std::make_unique<zel::TfrmMain>(nullptr, settingsFile)) {
    // Started before the window shows, so that a box raised while it opens is answered too.
    AnswerErrorBoxes();
    FWindow->show();
    FWindow->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(FWindow.get()));
}

WindowDriver::~WindowDriver() = default;

void WindowDriver::AnswerErrorBoxes() {
    constexpr int kPollMs = 20;
    FBoxWatch = std::make_unique<QTimer>();
    QObject::connect(FBoxWatch.get(), &QTimer::timeout, [this] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        // Only a box with both buttons counts as a question; a box with one of them, or neither,
        // is recorded as an error and accepted.
        if (box->button(QMessageBox::Yes) && box->button(QMessageBox::No)) {
            FQuestions << box->text();
            box->button(FAnswer)->click();
            return;
        }
        FErrorBoxes << box->text();
        box->accept();
    });
    FBoxWatch->start(kPollMs);
}

QWidget* WindowDriver::Find(const char* name) const {
    auto* w = FWindow->findChild<QWidget*>(QString::fromLatin1(name));
    if (!w)
        ADD_FAILURE() << "no control named " << name;
    return w;
}

void WindowDriver::Click(const char* name) {
    QTest::mouseClick(Find(name), Qt::LeftButton);
}

void WindowDriver::DoubleClick(const char* name) {
    QTest::mouseDClick(Find(name), Qt::LeftButton);
}

void WindowDriver::Type(const char* name, const QString& text) {
    QWidget* w = Find(name);
    QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
    // Typing nothing would leave the selected text in place, so an empty text needs the Delete
    // key.
    if (text.isEmpty())
        QTest::keyClick(w, Qt::Key_Delete);
    else
        QTest::keyClicks(w, text);
}

QString WindowDriver::Text(const char* name) const {
    return Find<QLineEdit>(name)->text();
}

void WindowDriver::StepSpinTo(const char* name, int value) {
    auto* spin = Find<zel::SpinField>(name);
    // The step limit ends the loop when the field refuses to reach the value; the caller then sees
    // the value it stopped at.
    for (int i = 0; i < zel::SpinField::kMax && spin->Value() != value; ++i)
        QTest::keyClick(spin, spin->Value() < value ? Qt::Key_Up : Qt::Key_Down);
}

int WindowDriver::Spin(const char* name) const {
    return Find<zel::SpinField>(name)->Value();
}

bool WindowDriver::Enabled(const char* name) const {
    return Find(name)->isEnabled();
}

QColor WindowDriver::LampColor(const char* name) const {
    return Find<zel::Lamp>(name)->Color();
}

void WindowDriver::SelectComm(int item) {
    auto* combo = Find<QComboBox>("cbxComm");
    for (int i = 0; i < combo->count() && combo->currentIndex() != item; ++i)
        QTest::keyClick(combo, combo->currentIndex() < item ? Qt::Key_Down : Qt::Key_Up);
}

void WindowDriver::ConnectTcp(uint16_t port) {
    SelectComm(kTcpItem);
    Type("edtIP", QString("127.0.0.1,%1").arg(port));
    Click("btnConnect");
}

void WindowDriver::Search(int from, int to) {
    StepSpinTo("schstr", from);
    StepSpinTo("schend", to);
    Click("TestMach");
}

QStringList WindowDriver::Log() const {
    return LogSince(0);
}

int WindowDriver::LogCount() const {
    return Find<zel::MessageLog>("FingerMess")->Count();
}

QStringList WindowDriver::LogSince(int mark) const {
    auto* log = Find<zel::MessageLog>("FingerMess");
    QStringList lines;
    for (int i = mark; i < log->Count(); ++i)
        lines << log->Line(i);
    return lines;
}

void WindowDriver::After(int ms, std::function<void()> fn) {
    QTimer::singleShot(ms, fn);
}

void WindowDriver::OnNextFrameReceived(std::function<void()> fn) {
    new PaletteWatch(Find("lblRx"), std::move(fn));
}

void WindowDriver::Pump(int ms) {
    QTest::qWait(ms);
}

bool WindowDriver::WaitFor(const std::function<bool()>& done, int limitMs) {
    return zel::WaitUntil(done, static_cast<uint32_t>(limitMs));
}

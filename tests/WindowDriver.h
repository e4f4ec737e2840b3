#pragma once
// Drives the real setup window the way a user does: clicks, keys and double clicks on controls
// found by their names; reads the message log back.

#include "ui/main/TfrmMain.h"

#include <QColor>
#include <QMessageBox>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>

// Readable QString values in failure messages.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

class WindowDriver {
public:
    static constexpr int kTcpItem = 2;

    // A settings file makes the window remember, as the program's window does.
    explicit WindowDriver(const QString& settingsFile = {});
    ~WindowDriver();

    zel::TfrmMain& Window() const { return *FWindow; }
    QWidget* Find(const char* name) const;
    template <class T> T* Find(const char* name) const {
        return FWindow->findChild<T*>(QString::fromLatin1(name));
    }

    void Click(const char* name);
    void DoubleClick(const char* name);
    // Selects all of the field's text and types over it.
    void Type(const char* name, const QString& text);
    QString Text(const char* name) const;
    // Steps a spin field with the Up and Down keys until it shows value.
    void StepSpinTo(const char* name, int value);
    int Spin(const char* name) const;
    bool Enabled(const char* name) const;
    QColor LampColor(const char* name) const;

    void SelectComm(int item);
    void ConnectTcp(uint16_t port);
    void Search(int from, int to);

    QStringList Log() const;
    int LogCount() const;
    QStringList LogSince(int mark) const;

    // Runs fn from the event loop after ms: inside whatever wait is pumping by then.
    static void After(int ms, std::function<void()> fn);
    // Runs fn once, right after the next frame the window receives (its receive lamp changes).
    void OnNextFrameReceived(std::function<void()> fn);
    // Lets the event loop run for ms: for effects the window does not show.
    static void Pump(int ms);
    // Pumps events until done() or limitMs; true when done.
    static bool WaitFor(const std::function<bool()>& done, int limitMs);
    // Error boxes are read and closed as they appear, so that none can block a test.
    const QStringList& ErrorBoxes() const { return FErrorBoxes; }
    // Questions (boxes with Yes and No) are read and answered by a click on `answer`: No until
    // told otherwise.
    void AnswerQuestions(QMessageBox::StandardButton answer) { FAnswer = answer; }
    const QStringList& Questions() const { return FQuestions; }

private:
    void AnswerErrorBoxes();

    std::unique_ptr<zel::TfrmMain> FWindow;
    std::unique_ptr<QTimer> FBoxWatch;
    QStringList FErrorBoxes;
    QStringList FQuestions;
    QMessageBox::StandardButton FAnswer = QMessageBox::No;
};

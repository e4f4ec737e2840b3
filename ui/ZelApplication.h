#pragma once
// The application object and the one place failures are shown: a failure that passes out of a
// handler as an exception goes to the platform's error box, and the program goes on.

#include <QApplication>
#include <functional>

namespace zel {

class ZelApplication : public QApplication {
    Q_OBJECT
public:
    static constexpr const char* kErrorTitle = "ZEL Setup";

    ZelApplication(int& argc, char** argv);

    // Runs a handler and shows what it raises. The catch sits here, at the handler's call,
    // because the toolkit's own frames are built without exception cleanup.
    static void Run(const std::function<void()>& handler);
    // The backstop for anything else raised during an event.
    bool notify(QObject* receiver, QEvent* event) override;

private:
    static void ShowError(const QString& text);
};

} // namespace zel

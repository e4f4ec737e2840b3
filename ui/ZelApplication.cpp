/*
 * Turns exceptions that leave a handler or an event into a modal error box, after which the event
 * loop goes on. Run guards a single handler call, notify the delivery of an event; what derives
 * from neither ZelError nor std::exception passes through both.
 */
#include "ui/ZelApplication.h"

#include "helpers/ZelError.h"

#include <QMessageBox>
#include <exception>

namespace zel {

ZelApplication::ZelApplication(int& argc, char** argv) : QApplication(argc, argv) {}

void ZelApplication::Run(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const ZelError& e) {
        ShowError(QString::fromStdString(e.what()));
    } catch (const std::exception& e) {
        ShowError(QString::fromStdString(e.what()));
    }
}

bool ZelApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const ZelError& e) {
        ShowError(QString::fromStdString(e.what()));
    } catch (const std::exception& e) {
        ShowError(QString::fromStdString(e.what()));
    }
    // Reached only after a caught exception: the event counts as not handled.
    return false;
}

void ZelApplication::ShowError(const QString& text) {
    QMessageBox::critical(activeWindow(), QString::fromLatin1(kErrorTitle), text);
}

} // namespace zel

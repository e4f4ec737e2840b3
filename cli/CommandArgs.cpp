/*
 * Turns option texts into checked values, or throws UsageError with a text that names the option
 * at fault. The helpers build on one another: OneReader takes its text from Required, passes it to
 * ToList and accepts only a list of one.
 */
#include "cli/CommandArgs.h"

#include "cli/CommandOptions.h"
#include "reader/AddressList.h"

#include <QCoreApplication>

namespace zel::cli {

bool CommandArgs::Defined(const QCommandLineOption& o) const {
    // Compares whole name lists, so separate constants with equal names, such as kTo and kUndoTo,
    // count as the same option.
    for (const QCommandLineOption& d : FOptions)
        if (d.names() == o.names())
            return true;
    return false;
}

int ToInt(const QString& text, int low, int high, const QString& what) {
    bool ok = false;
    const int v = text.toInt(&ok);
    if (!ok || v < low || v > high)
        throw UsageError{
            // The typed text goes in last, so a %1 inside it is not taken for a placeholder.
            QStringLiteral("%1: expected %2-%3, got '%4'").arg(what).arg(low).arg(high).arg(text)};
    return v;
}

std::vector<int> ToList(const QString& text, const QString& what) {
    QString error;
    const auto list = commission::ParseAddressList(text, error);
    if (!list)
        throw UsageError{what + ": " + error};
    return *list;
}

QString Required(const CommandArgs& p, const QCommandLineOption& o) {
    if (!p.isSet(o))
        throw UsageError{"--" + o.names().last() +
                         QCoreApplication::translate("zelctl", " is required")};
    return p.value(o);
}

int OneReader(const CommandArgs& p) {
    const std::vector<int> list = ToList(Required(p, kAddress), "-a");
    if (list.size() != 1)
        throw UsageError{QCoreApplication::translate(
            "zelctl", "-a: this command works on one reader; give one number")};
    return list.front();
}

} // namespace zel::cli

#pragma once
// The line check of one bus, as every face runs it: the bus taken from other runs, its link
// opened, the line searched (see LineSearch) and put back, the bus let go. Runs on the thread
// that calls it, to its end.

#include "engine/SiteOperation.h"
#include "ports/PortSpec.h"
#include "reader/LineSearch.h"

#include <QJsonObject>
#include <QString>

#include <optional>

namespace zel::commission {

struct LineCheckOutcome {
    // Why nothing was sent: a plain TCP converter, the bus held by another run, a link that
    // does not open.
    QString refusal;
    std::optional<PortVerdict> openVerdict; // the link did not open: what the port showed
    LineSearchOutcome search;

    bool Refused() const { return !refusal.isEmpty(); }
    // What was found, for people: "readers 5, 7 answer at 19200 8E1; the line is back at 9600
    // 8N2" or "no reader answered at any of 32 settings ...".
    QString Summary() const;
};

// What a line check run (SiteEngine::LineCheck) came to on its one bus.
LineCheckOutcome LineCheckOf(const SiteOutcome& outcome);

// Refuses at once, before any connection, a bus whose link cannot set its line.
LineCheckOutcome CheckLine(const PortSpec& port, const LineSearchRequest& request,
                           const QString& holder, const LineSearchHooks& hooks = {});

// For scripts: the settings tried, each with "line", "taken", "frames", "floorMs" and the readers
// that answered ("reader", "model", "rttMs"); "answeredAt", "restored", "stopped", "refusal".
QJsonObject LineCheckJson(const QString& bus, const LineCheckOutcome& outcome);

} // namespace zel::commission

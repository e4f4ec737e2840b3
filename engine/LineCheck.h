#pragma once
// What the line check of one bus came to, as every face shows it: the engine's run
// (SiteEngine::LineCheck) takes the bus from other runs, opens its link, searches the line (see
// LineSearch), puts it back and lets the bus go.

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

// For scripts: the settings tried, each with "line", "taken", "frames", "floorMs" and the readers
// that answered ("reader", "model", "rttMs"); "answeredAt", "restored", "stopped", "refusal".
QJsonObject LineCheckJson(const QString& bus, const LineCheckOutcome& outcome);

} // namespace zel::commission

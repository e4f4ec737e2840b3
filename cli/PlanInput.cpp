/*
 * Reads a door plan and turns it into what a command runs on. The plan's bus addresses become the
 * run's ports, and a bus label coming back from the run leads to a door through that same address.
 * The journal's entries are fetched apart from the plan; a failure there is printed and does not
 * end the command here.
 */
#include "cli/PlanInput.h"

#include "helpers/SafeText.h"
#include "plan/PlanFile.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

namespace zel::cli {

using namespace commission;

// The label is compared with a bus's address, but its doors are looked up by the bus's name. The
// first bus with that address decides.
const Door* PlanInput::DoorOf(const QString& label, int number) const {
    for (const PlanBus& b : plan.buses)
        if (b.address == label)
            return plan.DoorAt(b.name, number);
    return nullptr;
}

std::optional<PlanInput> LoadPlanOrSay(const QString& path, Console& console) {
    QString error;
    QString sha256;
    auto plan = LoadPlan(path, error, &sha256);
    if (!plan) {
        console.Error(TerminalText(error));
        return std::nullopt;
    }
    return PlanInput{std::move(*plan), QFileInfo(path).absoluteFilePath(), sha256};
}

CliOptions WithPlanBuses(const CliOptions& o, const DoorPlan& plan) {
    CliOptions withBuses = o;
    // Ports already in `o` are dropped, not merged; the new ones keep the order of the plan's
    // buses.
    withBuses.ports.clear();
    for (const PlanBus& b : plan.buses) {
        QString why;
        withBuses.ports.push_back(*ParsePort(b.address, why)); // the plan was checked when read
    }
    return withBuses;
}

std::vector<JournalEntry> PlanHistory(const QString& command, Console& console) {
    QString error, warning;
    const auto journal = Journal::OpenSite(error, warning);
    if (!journal) {
        console.Error(command + ": " +
                      QCoreApplication::translate(
                          "zelctl", "the journal cannot be opened (%1): no door counts as verified")
                          .arg(error));
        return {};
    }
    std::vector<JournalEntry> entries = journal->History(0, error);
    if (!error.isEmpty())
        console.Error(command + ": " +
                      QCoreApplication::translate(
                          "zelctl", "the journal cannot be read (%1): no door counts as verified")
                          .arg(error));
    return entries;
}

} // namespace zel::cli

#include "cli/PlanInput.h"

#include "helpers/SafeText.h"
#include "plan/PlanFile.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

namespace zel::cli {

using namespace commission;

const Door* PlanInput::DoorOf(const QString& label, int number) const {
    for (const PlanBus& b : plan.buses)
        if (b.address == label)
            return plan.DoorAt(b.name, number);
    return nullptr;
}

std::optional<PlanInput> LoadPlanOrSay(const QString& path, Console& console) {
    QString error;
    auto plan = LoadPlan(path, error);
    if (!plan) {
        console.Error(TerminalText(error));
        return std::nullopt;
    }
    QFile file(path);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (file.open(QIODevice::ReadOnly))
        hash.addData(&file);
    return PlanInput{std::move(*plan), QFileInfo(path).absoluteFilePath(),
                     QString::fromLatin1(hash.result().toHex())};
}

CliOptions WithPlanBuses(const CliOptions& o, const DoorPlan& plan) {
    CliOptions withBuses = o;
    withBuses.ports.clear();
    for (const PlanBus& b : plan.buses) {
        QString why;
        withBuses.ports.push_back(*ParsePort(b.address, why)); // the plan was checked when read
    }
    return withBuses;
}

} // namespace zel::cli

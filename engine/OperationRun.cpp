// A site operation in flight: what the face reads of it and how it answers its gate.
#include "engine/OperationRun.h"

#include <QEventLoop>

namespace zel::commission {

OperationRun::OperationRun(Answer answer, SiteOp op, QObject* parent)
    : QObject(parent), FAnswer(std::move(answer)), FOutcome{.op = op} {}

RunProgress OperationRun::Progress() const {
    return {FControl->Done(), FControl->Total(), FControl->FoundCount()};
}

void OperationRun::Proceed() {
    FAnswer(*this, true);
}

void OperationRun::Decline() {
    FAnswer(*this, false);
}

void OperationRun::Stop() {
    if (!Ended())
        FControl->RequestStop();
}

void OperationRun::Wait() {
    if (Ended())
        return;
    QEventLoop loop;
    connect(this, &OperationRun::finished, &loop, &QEventLoop::quit);
    loop.exec();
}

void SiteListener::AtGate(OperationRun& run, const WritePlan&) {
    run.Proceed();
}

} // namespace zel::commission

#pragma once
// One site operation in flight, as QModbusReply is one request: the engine hands it out when the
// operation starts, and it owns its outcome, progress, phase and gate, and signals as it goes.
// It lives on the engine's thread and stays until the engine starts the next operation.

#include "engine/SiteOperation.h"
#include "engine/SiteState.h"
#include "journal/Journal.h"
#include "reader/RunControl.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace zel::commission {

// How far the bar is: steps done of the total, readers found.
struct RunProgress {
    int done = 0;
    int total = 0;
    int found = 0;
};

class OperationRun : public QObject {
    Q_OBJECT
public:
    // Planning, at the gate (waiting for the face's answer), writing, ended. The gate is a
    // phase of its own.
    enum class Phase { Working, AtGate, Writing, Ended };

    SiteOp Op() const { return FOutcome.op; }
    Phase CurrentPhase() const { return FPhase; }
    bool Ended() const { return FPhase == Phase::Ended; }
    RunProgress Progress() const;
    // What every bus would write; set once the run is at its gate.
    const WritePlan& Plan() const { return FPlan; }
    // What it has come to so far; whole once finished.
    const SiteOutcome& Outcome() const { return FOutcome; }

    // The face's answer at the gate: record the plan and write it, or write nothing. Either
    // does nothing when the run is not at its gate (stopped meanwhile, answered already).
    void Proceed();
    void Decline();
    // Every bus stops after the exchange in progress; a waiting gate opens as no.
    void Stop();
    // Blocks, pumping events, until the run has finished (zelctl's way).
    void Wait();

signals:
    void note(zel::commission::NoteLevel level, const QString& text);
    // A number is being probed (a scan's map lights it).
    void probing(const QString& bus, int number);
    // A reader's outcome, final for this operation.
    void reader(const zel::commission::SiteEvent& event);
    // A bus opened, or could not, or went down.
    void busState(const zel::commission::BusState& state);
    // Every bus has planned: the face answers later with Proceed() or Decline().
    void atGate(const zel::commission::WritePlan& plan);
    // A health check of one bus has ended: its readers and itself judged.
    void health(const zel::commission::BusHealth& health);
    // A watch of one bus has done a round: its counters so far.
    void watched(const zel::commission::WatchTick& tick);
    void finished(const zel::commission::SiteOutcome& outcome);

private:
    friend class SiteEngine;
    friend class BusJob;
    // The writes wait here for one record of every bus.
    struct Gate {
        JournalEntry entry; // kind, profile, source, undoes, advanced; then the entry recorded
        std::vector<QStringList> lines;                  // per bus
        std::vector<std::vector<JournalReader>> readers; // per bus
        int atGate = 0;
        bool pending = true;
        QString exportTo;
    };

    // `answer` takes the face's answer at the gate to the engine that runs it.
    using Answer = std::function<void(OperationRun& run, bool go)>;
    OperationRun(Answer answer, SiteOp op, QObject* parent);

    Answer FAnswer;
    SiteOutcome FOutcome;
    Phase FPhase = Phase::Working;
    WritePlan FPlan;
    std::shared_ptr<RunControl> FControl = std::make_shared<RunControl>();
    std::unique_ptr<Gate> FGate;
    int FEnded = 0;
    // Its next step once every bus of this one has ended (an undo going back further): true
    // when it went on.
    std::function<bool(bool complete)> FNext;
};

} // namespace zel::commission

#pragma once
// One bus of a run on a thread of its own: the thread makes the bus (its link and reader
// object live and pump events there) and runs the job on it. Buses never share an exchange.

#include "ports/PortSpec.h"
#include "reader/ReaderBus.h"

#include <QThread>

#include <functional>

namespace zel::commission {

class BusWorker : public QThread {
public:
    using Job = std::function<void(ReaderBus&)>;
    BusWorker(PortSpec port, Job job) : FPort(std::move(port)), FJob(std::move(job)) {}
    ~BusWorker() override { wait(); }

protected:
    void run() override {
        ReaderBus bus(FPort);
        FJob(bus);
    }

private:
    PortSpec FPort;
    Job FJob;
};

} // namespace zel::commission

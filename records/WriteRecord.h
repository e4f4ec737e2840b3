#pragma once
// The journal's side of one reader written on its own (the main window's Write Parameter): the
// entry committed before anything is sent, its outcome after the read-back.

#include "reader/ReaderSession.h"
#include "records/Journal.h"

#include <QString>

#include <cstdint>
#include <memory>

namespace zel::commission {

class WriteRecord {
public:
    // How long a write waits for a journal another run has locked, before it is refused.
    static constexpr int kBusyMs = 1000;

    explicit WriteRecord(QString face) : FFace(std::move(face)) {}

    // The entry's id, or 0 with `why` ("the journal cannot be opened: …"): then nothing may be
    // sent. The journal is opened at the first write.
    int64_t Record(const QString& bus, int reader, const QString& model, const Block& before,
                   const Block& sent, bool advanced, QString& why);
    // The write's outcome (a failed or unconfirmed write has no read-back); empty, or why the
    // journal did not take it.
    QString Finish(int64_t entry, const QString& bus, int reader, const WriteOutcome& back);

private:
    QString FFace;
    std::unique_ptr<Journal> FJournal;
};

} // namespace zel::commission

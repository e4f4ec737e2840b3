#pragma once
// The journal's side of one reader written or renumbered on its own (the main window's Write
// Parameter and Setting): the entry committed before anything is sent, its outcome after, and
// what the journal knows of writes by others since the page was read.

#include "journal/Journal.h"
#include "reader/ReaderSession.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

namespace zel::commission {

// A page read from a reader: what it held then, and the journal's newest entry at that moment
// (none when the journal could not say).
struct PageRead {
    QString connection; // the link it was read over
    int reader = 0;
    Block block{};
    std::optional<int64_t> mark;
};

class WriteRecord {
public:
    // How long a write waits for a journal another run has locked, before it is refused.
    static constexpr int kBusyMs = 1000;

    explicit WriteRecord(QString face) : FFace(std::move(face)) {}

    // The entry's id, or 0 with `why` ("the journal cannot be opened: …"): then nothing may be
    // sent. The journal is opened at the first write.
    int64_t Record(const QString& bus, int reader, std::optional<Model> model, const Block& before,
                   const Block& sent, bool advanced, QString& why);
    // The write's outcome (a failed or unconfirmed write has no read-back); empty, or why the
    // journal did not take it.
    QString Finish(int64_t entry, const QString& bus, int reader, const WriteOutcome& back);

    // A renumbering as the window knows it: no block is read for it (a frame of its own would
    // change the exchange), so its `before` stays all zero. Id and refusal as Record's.
    int64_t RecordRenumber(const QString& bus, int from, int to, std::optional<Model> model,
                           QString& why);
    // Whether the reader was confirmed at `to`; empty, or why the journal did not take it.
    QString FinishRenumber(int64_t entry, const QString& bus, int from, bool confirmed);

    // The journal's newest entry now; none when the journal cannot be opened.
    std::optional<int64_t> Mark();
    // What the reader holds otherwise than when `page` was read, among the settings a write
    // takes from the page (the advanced ones only with `advanced`), and who wrote it since, as
    // the journal has it: "VERIFY_QUALITY 30 -> 45; by zelctl write (journal entry 7)". Empty
    // when nothing the write sends has changed.
    QString ChangedSince(const PageRead& page, const Block& now, bool advanced, const QString& bus);

private:
    Journal* Open(QString& why);
    int64_t RecordOne(JournalKind kind, const QString& bus, const JournalReader& reader,
                      bool advanced, QString& why);
    // "zelctl write (journal entry 7)" for each entry after `mark` that wrote the reader.
    QStringList WritersSince(int64_t mark, const QString& bus, int reader);

    QString FFace;
    std::unique_ptr<Journal> FJournal;
};

} // namespace zel::commission

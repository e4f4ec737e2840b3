#pragma once
// Reader changes that are recorded in the journal before they are made, once for both faces.

#include "reader/ReaderBus.h"
#include "records/Journal.h"

#include <QString>

namespace zel::commission {

// A renumbering recorded first with the reader's block, which says which reader got the number;
// its outcome recorded after. No record, no renumbering: then the outcome is Failed and
// `recorded` false.
RenumberOutcome RecordedRenumber(ReaderBus& bus, Journal& journal, JournalEntry entry,
                                 const QString& label, int from, int to, ModelChoice choice,
                                 bool& recorded);

} // namespace zel::commission

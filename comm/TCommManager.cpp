/*
 * Keeps a table of open links, found again by their connection string, and makes one of them
 * active. OpenLink reuses the link with the same string or opens a new one in a free slot, then
 * moves the hooks from the old active link to the chosen one. Sends go to the active link, and
 * what it receives comes back through DataArrived, which a derived class can override. Links that
 * are not active stay open in their slots without these hooks.
 */
#include "comm/TCommManager.h"

#include "comm/EventPump.h"
#include "comm/LinkCode.h"

#include <algorithm>
#include <cctype>
#include <type_traits>

namespace zel {

int32_t ParseConnection(const Bytes& connection, TConnection& out) {
    const StrList fields = SplitText(connection, ",");
    if (fields.empty())
        return kLinkBadNumber;
    Bytes kindName = fields[0];
    // The lambda takes unsigned char because std::toupper is undefined for most negative values,
    // which a plain char can hold.
    std::transform(kindName.begin(), kindName.end(), kindName.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    size_t needed;
    if (kindName == "RS232") {
        out.kind = TComm::kSerial;
        needed = 5;
    } else if (kindName == "UDP") {
        out.kind = TComm::kUdp;
        needed = 4;
    } else if (kindName == "TCP") {
        out.kind = TComm::kTcp;
        needed = 3;
    } else if (kindName == "RFC2217") {
        out.kind = TComm::kRfc2217;
        needed = 6; // host, port and the line: baud, data bits, stop bits
    } else {
        return kLinkBadKind;
    }
    if (fields.size() < needed)
        return kLinkBadNumber;
    // TCP takes its greeting from field 4 when present; extra fields are ignored.
    const size_t take = out.kind == TComm::kTcp ? std::min<size_t>(fields.size(), 4) : needed;
    out.params.assign(fields.begin() + 1, fields.begin() + static_cast<ptrdiff_t>(take));
    return kLinkOk;
}

TCommManager::TCommManager() = default;

TCommManager::~TCommManager() {
    CloseAll();
}

int32_t TCommManager::TakeLastError() {
    const int32_t e = FLastError;
    FLastError = 0;
    return e;
}

int32_t TCommManager::FindFreeSlot() const {
    // Slot 0 stays unused, since FActiveIndex 0 stands for no active link.
    for (int32_t i = 1; i <= kSlots; ++i)
        if (!FSlots[i])
            return i;
    return -1;
}

int32_t TCommManager::FindByName(const Bytes& name) const {
    for (int32_t i = 1; i <= kSlots; ++i)
        if (FSlots[i] && FSlots[i]->FName == name)
            return i;
    return -1;
}

TComm* TCommManager::Link(int32_t index) const {
    return index >= 1 && index <= kSlots ? FSlots[index].get() : nullptr;
}

int32_t TCommManager::OpenLink(const Bytes& connection, int32_t waitFactor) {
    FLastError = kLinkOk;
    FLastErrorText.clear();
    // The text has to match exactly, so "tcp,host,4600" and "TCP,host,4600" become two links. A
    // match is not reopened here, even when its transport is down.
    int32_t index = FindByName(connection);
    if (index < 0) {
        TConnection parsed;
        if (const int32_t code = ParseConnection(connection, parsed); code != 0) {
            FLastError = code;
            return -1;
        }
        index = FindFreeSlot();
        if (index < 0) {
            FLastError = kLinkNoFreeSlot;
            return -1;
        }
        FSlots[index] = std::make_unique<TComm>();
        TComm* link = FSlots[index].get();
        // Errors of the connection attempt itself reach the user at once, not at the next send.
        link->FErrorTextProc = FErrorTextProc;
        if (link->Open(parsed.kind, parsed.params, waitFactor) != 0) {
            FLastError = link->FLastError;
            FLastErrorText = link->LastErrorText();
            FSlots[index].reset();
            return -1;
        }
        if (FSlots[index].get() != link) {
            // Closed by a pumped Disconnect while it was connecting.
            FLastError = kLinkTcpStartFailed;
            return -1;
        }
        // Named only after a successful open, so FindByName does not find a link that is still
        // connecting.
        link->FName = connection;
    }
    FActiveIndex = index;
    // Detach has to come first: when the chosen link is already the active one, the other order
    // would strip the hooks just given to it.
    Detach(FActive);
    Attach(FSlots[index].get(), waitFactor);
    FLastError = kLinkOk;
    return index;
}

// The one list of hooks the active link gets from its manager, set or cleared together.
void TCommManager::HandHooks(TComm& link, bool attach) {
    // Gives a copy of the hook, or an empty function of the same type to clear it. Because of the
    // copy, a hook changed in the manager later reaches a link only when it is attached again.
    const auto take = [attach](const auto& hook) {
        return attach ? hook : std::remove_cvref_t<decltype(hook)>();
    };
    link.FOnData = take(std::function<void(Bytes&)>([this](Bytes& b) { DataArrived(b); }));
    link.FRxProc = take(FRxProc);
    link.FRxCountProc = take(FRxCountProc);
    link.FTxProc = take(FTxProc);
    link.FErrorTextProc = take(FErrorTextProc);
    link.FTxCountProc = take(FTxCountProc);
}

void TCommManager::Detach(TComm* link) {
    if (link)
        HandHooks(*link, false);
}

void TCommManager::Attach(TComm* link, int32_t waitFactor) {
    HandHooks(*link, true);
    link->FWaitFactor = waitFactor;
    FActive = link;
}

void TCommManager::CloseAll() {
    // Cleared before the links close, because Close can wait and a Send handled meanwhile must not
    // find a link that is going away.
    FActive = nullptr;
    FActiveIndex = 0;
    for (int32_t i = 1; i <= kSlots; ++i) {
        if (!FSlots[i])
            continue;
        FSlots[i]->Close();
        // A Disconnect pumped inside a wait must not free a link under that wait.
        DisposeAfterWaits(std::move(FSlots[i]));
    }
}

void TCommManager::Send(const Bytes& data) {
    if (FActive)
        FActive->Send(data);
    // Called even without an active link; a user value of 0 switches it off. The bytes belong to
    // data, so the pointer must not be kept after the call.
    if (FOnRawSend && FRawSendUser != 0)
        FOnRawSend(data.data(), static_cast<int32_t>(data.size()), FRawSendUser);
}

void TCommManager::SendHex(const Bytes& text) {
    if (FActive)
        FActive->SendHex(text);
}

// Does nothing by default, so received bytes stay in the link's FRxBuffer until its next send or
// until Receive drops them for age or size.
void TCommManager::DataArrived(Bytes&) {}

} // namespace zel

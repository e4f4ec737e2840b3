#pragma once
// Owns up to 255 links, opens them from connection strings, keeps one active and routes data.

#include "comm/TComm.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace zel {

// A connection string taken apart: the link kind and the parameters its Open takes.
struct TConnection {
    int32_t kind = -1;
    StrList params;
};
// kLinkOk, or the OpenLink code: kLinkBadNumber (too few fields) or kLinkBadKind.
int32_t ParseConnection(const Bytes& connection, TConnection& out);

class TCommManager {
public:
    static constexpr int32_t kSlots = 255;

    TCommManager();
    virtual ~TCommManager();
    TCommManager(const TCommManager&) = delete;
    TCommManager& operator=(const TCommManager&) = delete;

    // Slot index of the now active link, or -1 with FLastError set.
    int32_t OpenLink(const Bytes& connection, int32_t waitFactor);
    void CloseAll();
    int32_t TakeLastError();
    void SetLastError(int32_t code) { FLastError = code; }
    // The failed OpenLink's cause in words, when the link gave one.
    const Bytes& LastErrorText() const { return FLastErrorText; }
    int32_t FindFreeSlot() const;
    int32_t FindByName(const Bytes& name) const;
    TComm* Link(int32_t index) const;

    virtual void Send(const Bytes& data);
    virtual void SendHex(const Bytes& text);
    virtual void DataArrived(Bytes& buffer);

    int32_t FActiveIndex = 0;
    int32_t FLastError = 0;
    // Handed to every link attached; kept for the manager's design, nothing here sets the four
    // count hooks. FErrorTextProc is the window's and a bus's.
    std::function<void()> FRxProc;
    std::function<void()> FTxProc;
    std::function<void(int32_t)> FRxCountProc;
    std::function<void(int32_t)> FTxCountProc;
    std::function<void(const Bytes&)> FErrorTextProc;
    // Kept for the manager's design; nothing here sets them.
    std::function<void(const char* bytes, int32_t length, int32_t user)> FOnRawSend;
    int32_t FRawSendUser = 0;
    TComm* FActive = nullptr;
    std::function<void(const Bytes&)> FOnLog;

protected:
    void Log(const Bytes& text) const {
        if (FOnLog)
            FOnLog(text);
    }

private:
    void HandHooks(TComm& link, bool attach);
    void Detach(TComm* link);
    void Attach(TComm* link, int32_t waitFactor);

    std::array<std::unique_ptr<TComm>, kSlots + 1> FSlots;
    Bytes FLastErrorText;
};

} // namespace zel

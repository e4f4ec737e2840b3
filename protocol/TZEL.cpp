/*
 * Sends requests to a reader and files its replies into the object's fields. Apart from the
 * probes, a request method first resets what its reply will fill, then calls SendCommand and
 * WaitReply; FrameReceived checks the frame and stores the payload by command. Callers read the
 * fields afterwards, once Responded confirms the exchange. FType is shared: parameter and auto
 * exposure replies both set it, and WriteParams puts it in the block and picks the payload by it.
 */
#include "protocol/TZEL.h"

#include "protocol/Frame.h"
#include "protocol/ReplyCode.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace zel {

using namespace reader;

TZEL::TZEL() {
    SetFrameMarks(frame::kHeader, frame::kTrailer);
    FTarget = 1;
    FType = 1;
}

bool TZEL::Ping(uint8_t reader, uint8_t command) {
    SendCommand(reader, command, {});
    WaitReply(kPingMs);
    return !TimedOut();
}

bool TZEL::PingT(uint8_t reader) {
    return Ping(reader, cmdPingT);
}

bool TZEL::PingStd(uint8_t reader) {
    return Ping(reader, cmdPing);
}

void TZEL::ReadParams() {
    FType = 0;
    // Cleared before sending, so a read that gets no good block leaves zeros and not an earlier
    // reader's values.
    FParams.fill(0);
    ++FParamsSerial;
    SendCommand(static_cast<uint8_t>(FTarget), cmdReadParams, {});
    WaitReply(kReadParamsMs);
}

void TZEL::SetParamWord(size_t offset, uint16_t value) {
    FParams[offset] = static_cast<uint8_t>(value & 0xFF);
    FParams[offset + 1] = static_cast<uint8_t>(value >> 8);
}

void TZEL::WriteParams() {
    FResult = 0;
    SetParamWord(0, static_cast<uint16_t>(FType));
    const Bytes payload =
        FType == kLayoutType ? BytesFromMemory(FParams.data(), kParamsSize) : Bytes();
    SendCommand(static_cast<uint8_t>(FTarget), cmdWriteParams, payload);
    WaitReply(kWriteParamsMs);
}

// The digit count comes from the decimal text, the bytes from the value, low one first: 7 gives
// 07, and 200 gives C8 00 00, three bytes for three digits.
Bytes ReaderNoPayload(int32_t number) {
    const int digits = static_cast<int>(std::to_string(number).size());
    const uint32_t v = static_cast<uint32_t>(number);
    const uint8_t le[4] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8),
                           static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 24)};
    return BytesFromMemory(le, std::min(digits, 4));
}

void TZEL::SetReaderNo(int32_t number) {
    FResult = 0;
    SendCommand(static_cast<uint8_t>(FTarget), cmdSetReaderNo, ReaderNoPayload(number));
    AlsoAnswersFrom(static_cast<uint8_t>(number));
    WaitReply(kSetReaderNoMs);
}

void TZEL::AutoExposure() {
    if (FType == kLayoutType)
        FScan.fill(0);
    // Reset before sending, so it stays false when no reply comes.
    FScanComplete = false;
    SendCommand(static_cast<uint8_t>(FTarget), cmdAutoExposure, {});
    WaitReply(kAutoExposureMs);
}

bool TZEL::Responded() {
    const int32_t e = TakeLastError();
    // The error taken is put back, so asking here does not use it up for a later caller.
    SetLastError(e);
    return !TimedOut() && Answered() && e == 0;
}

// Copies a reply payload into its region; bytes beyond the region are dropped.
template <size_t N>
static void CopyPayload(std::array<uint8_t, N>& region, const Bytes& body, size_t length) {
    // A payload shorter than the region leaves the region's tail as it was.
    const size_t n = std::min(length, N);
    std::copy_n(body.begin() + frame::kBodyPayload, n, region.begin());
}

void TZEL::FrameReceived(const Bytes& body, int32_t len) {
    TPacketMach::FrameReceived(body, len);
    if (FOnLog)
        Log("DBG: " + BytesToHexText(body));
    const frame::Body b = frame::CheckBody(body.substr(0, static_cast<size_t>(std::max(len, 0))));
    // The header fields are kept even when the check then reports an error.
    if (b.headerRead) {
        FHdrReserved = b.reserved;
        FHdrAddress = b.address;
        FHdrCommand = b.command;
        FHdrLength = b.length;
        if (FOnLog) {
            char text[32];
            std::snprintf(text, sizeof text, "DBG: pmLen = %d", b.length);
            Log(text);
        }
    }
    SetReplyError(b.error);
    if (b.error != 0)
        return;
    switch (FHdrCommand) {
    case cmdReadParams:
        // A block of another size is no block: nothing is padded, nothing is cut.
        if (FHdrLength != kParamsSize) {
            SetReplyError(kReplyWrongSize);
            return;
        }
        CopyPayload(FParams, body, FHdrLength);
        FType = static_cast<int16_t>(ParamWord(0));
        ++FParamsSerial;
        break;
    case cmdWriteParams:
    case cmdSetReaderNo:
        // With an empty payload FResult keeps the 0 set before sending.
        if (FHdrLength > 0)
            FResult = static_cast<uint8_t>(body[frame::kBodyPayload]);
        break;
    case cmdAutoExposure:
        CopyPayload(FScan, body, FHdrLength);
        FType = static_cast<int16_t>(ScanWord(0));
        FScanComplete = FHdrLength >= kScanSize;
        break;
    case cmdPing:
    case cmdPingT:
        break;
    default:
        SetReplyError(kReplyUnknownCommand);
    }
}

} // namespace zel

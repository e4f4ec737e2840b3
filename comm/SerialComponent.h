#pragma once
// Serial port stand-in over QSerialPort: exactly what a link needs of it.

#include "helpers/ByteStr.h"

#include <cstdint>
#include <functional>
#include <memory>

class QSerialPort;

namespace zel {

class TSerialComponent {
public:
    static constexpr int64_t kOutBufferBytes = 4096;

    TSerialComponent();
    ~TSerialComponent();
    TSerialComponent(const TSerialComponent&) = delete;
    TSerialComponent& operator=(const TSerialComponent&) = delete;

    void SetPortNumber(uint16_t n) { FPortNumber = n; }
    // An explicit device, used instead of the COMn mapping.
    void SetDevicePath(const Bytes& path) { FDevicePath = path; }
    void SetBaud(int32_t baud) { FBaud = baud; }
    void SetDataBits(uint16_t bits) { FDataBits = bits; }
    void SetStopBits(uint16_t bits) { FStopBits = bits; }
    // 'N', 'E' or 'O'; none unless set.
    void SetParity(char parity) { FParity = parity; }
    char Parity() const { return FParity; }
    int32_t Baud() const { return FBaud; }
    uint16_t DataBits() const { return FDataBits; }
    uint16_t StopBits() const { return FStopBits; }
    // Takes the line on at once when the port is open, else at the next Open. With parity the
    // receiver checks it: a byte of the wrong parity is dropped, never passed on as data.
    // False, with the settings as they were, when the port refuses them.
    bool SetLine(int32_t baud, uint16_t dataBits, char parity, uint16_t stopBits);

    // Raises ZelError when the device is missing, busy or refuses the settings.
    void Open();
    void Close();
    bool IsOpen() const;

    // Takes in, through the usual data notice, bytes the system already holds for us, so that
    // they are judged before the next request goes out. Never waits.
    void Poll();
    uint8_t ReadByte(); // raises ZelError when nothing can be read
    bool Write(const Bytes& data);

    // Bytes waiting, reported on the owner's thread.
    std::function<void(uint16_t count)> OnDataAvail;
    // The open port went away under us (unplugged adapter, closed pseudo-terminal).
    std::function<void()> OnGone;

    // "COMn (device)", as messages name the port.
    Bytes Label() const;

    // COMn -> $ZEL_COMn when set, else the device chosen for it (TPortMap), else
    // /dev/ttyUSB(n-1) when present, else /dev/ttyS(n-1).
    static Bytes DevicePath(uint16_t portNumber);
    // $ZEL_COMn, or empty when it is not set.
    static Bytes EnvironmentPath(uint16_t portNumber);

private:
    void HandleError(int error);
    void Release();
    bool ApplyLine();

    std::unique_ptr<QSerialPort> FPort;
    Bytes FHeldDevice; // canonical path while open
    uint16_t FPortNumber = 1;
    Bytes FDevicePath;
    int32_t FBaud = 9600;
    uint16_t FDataBits = 8;
    uint16_t FStopBits = 1;
    char FParity = 'N';
};

} // namespace zel

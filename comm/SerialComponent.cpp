#include "comm/SerialComponent.h"

#include "comm/PortMap.h"
#include "comm/SerialLock.h"
#include "helpers/ZelError.h"

#include <QFileInfo>
#include <QSerialPort>
#include <QTimer>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <set>
#include <sys/ioctl.h>
#include <termios.h>

namespace zel {

namespace {
// Devices open in this process. The kernel's exclusive mode does not stop root, so a second
// link on the same port would otherwise share it. Links on other threads share the set.
std::mutex gHeldMutex;
std::set<Bytes>& HeldDevices() {
    static std::set<Bytes> held;
    return held;
}
} // namespace

TSerialComponent::TSerialComponent() : FPort(std::make_unique<QSerialPort>()) {
    QObject::connect(FPort.get(), &QSerialPort::readyRead, [this] {
        if (OnDataAvail && FPort->isOpen()) {
            const int64_t n = FPort->bytesAvailable();
            if (n > 0)
                OnDataAvail(static_cast<uint16_t>(n > 0xFFFF ? 0xFFFF : n));
        }
    });
    QObject::connect(FPort.get(), &QSerialPort::errorOccurred,
                     [this](QSerialPort::SerialPortError e) { HandleError(e); });
}

TSerialComponent::~TSerialComponent() {
    Close();
}

Bytes TSerialComponent::EnvironmentPath(uint16_t portNumber) {
    const std::string var = "ZEL_COM" + std::to_string(portNumber);
    const char* env = std::getenv(var.c_str());
    return env ? env : "";
}

Bytes TSerialComponent::DevicePath(uint16_t portNumber) {
    if (Bytes env = EnvironmentPath(portNumber); !env.empty())
        return env;
    if (portNumber == 0)
        return {};
    if (Bytes chosen = TPortMap::Get(portNumber); !chosen.empty())
        return chosen;
    const std::string usb = "/dev/ttyUSB" + std::to_string(portNumber - 1);
    if (QFileInfo::exists(QString::fromStdString(usb)))
        return usb;
    return "/dev/ttyS" + std::to_string(portNumber - 1);
}

static QSerialPort::DataBits ToDataBits(uint16_t bits, bool& ok) {
    ok = bits >= 5 && bits <= 8;
    return static_cast<QSerialPort::DataBits>(bits);
}

static QSerialPort::StopBits ToStopBits(uint16_t bits, bool& ok) {
    ok = bits == 1 || bits == 2;
    return bits == 2 ? QSerialPort::TwoStop : QSerialPort::OneStop;
}

static bool LineSupported(int32_t baud, uint16_t dataBits, char parity, uint16_t stopBits) {
    bool dataOk = false, stopOk = false;
    ToDataBits(dataBits, dataOk);
    ToStopBits(stopBits, stopOk);
    return dataOk && stopOk && baud > 0 && (parity == 'N' || parity == 'E' || parity == 'O');
}

// Parity on the terminal itself, with its check: Qt never checks it (a reply at the wrong
// parity would pass as data) and refuses even parity on a terminal that drops it (a
// pseudo-terminal keeps only the check and odd's flag).
static bool ParityOnTerminal(qintptr fd, char parity) {
    termios tio{};
    if (fd < 0 || ::tcgetattr(static_cast<int>(fd), &tio) != 0)
        return false;
    tio.c_cflag &= ~static_cast<tcflag_t>(PARENB | PARODD);
    tio.c_iflag &= ~static_cast<tcflag_t>(INPCK | PARMRK);
    if (parity != 'N') {
        tio.c_cflag |= PARENB | (parity == 'O' ? PARODD : 0);
        tio.c_iflag |= INPCK | IGNPAR; // a byte of the wrong parity is dropped
    }
    return ::tcsetattr(static_cast<int>(fd), TCSANOW, &tio) == 0;
}

bool TSerialComponent::ApplyLine() {
    bool ok = false;
    const auto dataBits = ToDataBits(FDataBits, ok);
    const auto stopBits = ToStopBits(FStopBits, ok);
    return FPort->setBaudRate(FBaud) && FPort->setDataBits(dataBits) &&
           FPort->setParity(QSerialPort::NoParity) && FPort->setStopBits(stopBits) &&
           ParityOnTerminal(FPort->handle(), FParity);
}

bool TSerialComponent::SetLine(int32_t baud, uint16_t dataBits, char parity, uint16_t stopBits) {
    if (!LineSupported(baud, dataBits, parity, stopBits))
        return false;
    const int32_t oldBaud = FBaud;
    const uint16_t oldData = FDataBits, oldStop = FStopBits;
    const char oldParity = FParity;
    FBaud = baud;
    FDataBits = dataBits;
    FParity = parity;
    FStopBits = stopBits;
    if (!FPort->isOpen() || ApplyLine()) {
        FPort->clearError();
        return true;
    }
    FBaud = oldBaud;
    FDataBits = oldData;
    FParity = oldParity;
    FStopBits = oldStop;
    ApplyLine();
    FPort->clearError();
    return false;
}

void TSerialComponent::Open() {
    if (FPort->isOpen())
        return;
    Release(); // the port may have been closed under us (a vanished device)
    const Bytes path = FDevicePath.empty() ? DevicePath(FPortNumber) : FDevicePath;
    const QString name = QString::fromStdString(path);
    const std::string label = Label();
    if (path.empty() || !QFileInfo::exists(name))
        throw ZelError(label + ": " + std::strerror(ENOENT));

    if (!LineSupported(FBaud, FDataBits, FParity, FStopBits))
        throw ZelError(label + ": line settings not supported");

    const QString canonical = QFileInfo(name).canonicalFilePath();
    const QString real = canonical.isEmpty() ? name : canonical;
    const Bytes device = real.toStdString();
    const std::lock_guard held(gHeldMutex); // from the check to the insert below
    if (HeldDevices().count(device))
        throw ZelError(label + ": " + std::strerror(EBUSY));
    // By its real path, so that Qt's lock file is the one other programs know the device by
    // (LCK..ttyUSB0, not one per symlink).
    FPort->setPortName(real);
    StepAsideForPort(real);
    if (!FPort->open(QIODevice::ReadWrite)) {
        LayBackAfterPort(real);
        throw ZelError(label + ": " + FPort->errorString().toStdString());
    }
    if (!ApplyLine() || !FPort->setFlowControl(QSerialPort::NoFlowControl)) {
        const std::string why = FPort->errorString().toStdString();
        FPort->close();
        LayBackAfterPort(real);
        throw ZelError(label + ": settings refused: " + why);
    }
    // Modem lines: pseudo-terminals and some adapters have none; not a reason to fail.
    FPort->setDataTerminalReady(true);
    FPort->setRequestToSend(true);
    FPort->clearError();
    FHeldDevice = device;
    HeldDevices().insert(device);
}

Bytes TSerialComponent::Label() const {
    if (!FDevicePath.empty())
        return FDevicePath;
    return "COM" + std::to_string(FPortNumber) + " (" + DevicePath(FPortNumber) + ")";
}

void TSerialComponent::Close() {
    if (FPort && FPort->isOpen())
        FPort->close();
    Release();
}

void TSerialComponent::Release() {
    if (FHeldDevice.empty())
        return;
    LayBackAfterPort(QString::fromStdString(FHeldDevice));
    const std::lock_guard held(gHeldMutex);
    HeldDevices().erase(FHeldDevice);
    FHeldDevice.clear();
}

bool TSerialComponent::IsOpen() const {
    return FPort->isOpen();
}

uint8_t TSerialComponent::ReadByte() {
    char c = 0;
    if (!FPort->isOpen() || FPort->read(&c, 1) != 1)
        throw ZelError("serial read failed: " + FPort->errorString().toStdString());
    return static_cast<uint8_t>(c);
}

bool TSerialComponent::Write(const Bytes& data) {
    if (data.empty())
        return true;
    if (!FPort->isOpen())
        return false;
    if (FPort->bytesToWrite() + static_cast<int64_t>(data.size()) > kOutBufferBytes)
        return false;
    if (FPort->write(data.data(), static_cast<qint64>(data.size())) !=
        static_cast<qint64>(data.size()))
        return false;
    FPort->flush(); // out now, not at the next event-loop turn
    return true;
}

// Bytes the kernel holds for a descriptor that Qt has not read yet.
static int PendingBytes(qintptr fd) {
    int n = 0;
    return fd >= 0 && ::ioctl(static_cast<int>(fd), FIONREAD, &n) == 0 ? n : 0;
}

void TSerialComponent::Poll() {
    // waitForReadyRead with nothing to read would report a time-out as an error: ask first.
    if (FPort->isOpen() && PendingBytes(FPort->handle()) > 0)
        FPort->waitForReadyRead(0);
}

void TSerialComponent::HandleError(int error) {
    // A vanished device (unplugged adapter, closed pseudo-terminal) keeps reporting read errors
    // in a tight loop: stop reading. The next send reopens the port.
    if (error == QSerialPort::ReadError || error == QSerialPort::ResourceError) {
        QTimer::singleShot(0, FPort.get(), [this] {
            if (!FPort->isOpen())
                return;
            FPort->close();
            Release();
            if (OnGone)
                OnGone();
        });
        FPort->clearError();
    }
}

} // namespace zel

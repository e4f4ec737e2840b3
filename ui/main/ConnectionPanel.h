#pragma once
// The connection panel "Panel1": the port choice, the TCP address, Connect and Disconnect, and
// the search range with its Start and Exit buttons. It says what was asked for; the window acts.

#include <QFrame>
#include <QStringList>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace zel {

class SpinField;

class ConnectionPanel : public QFrame {
    Q_OBJECT
public:
    static constexpr int kWidth = 301;
    static constexpr int kCommItems = 3;
    static constexpr int kCommTcp = 2; // cbxComm item "TCP/IP (TCP)"
    static constexpr const char* kDefaultAddress = "127.0.0.1,4444";

    explicit ConnectionPanel(QWidget* parent);

    // The chosen cbxComm item: 0 "COM1", 1 "COM2", kCommTcp.
    int CommItem() const;
    QString CommText() const;
    // Selects `item`; the address field is enabled exactly while TCP is chosen.
    void ChooseComm(int item);
    QString Address() const;
    void SetAddress(const QString& address);
    // The address field offers these as it is typed in, in this order (most recent first).
    void SetRecentAddresses(const QStringList& addresses);
    QStringList RecentAddresses() const;
    // Connected: the choice is locked and the search range open; else the other way round.
    void SetConnected(bool connected);
    bool Connected() const;
    int SearchFirst() const;
    int SearchLast() const;
    void SetSearchRange(int first, int last);
    // One hint per cbxComm item; the list itself shows the chosen item's.
    void SetCommHints(const QStringList& hints);

signals:
    void commChanged();
    // Just before cbxComm shows its hint: the hints may be brought up to date meanwhile.
    void commHintWanted();
    void commMenuRequested(const QPoint& globalPos);
    void connectRequested();
    void disconnectRequested();
    void searchRequested();
    void stopRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QGroupBox* BuildSearchGroup();

    QComboBox* cbxComm = nullptr;
    QLineEdit* edtIP = nullptr;
    QToolButton* btnConnect = nullptr;
    QToolButton* btnDisconnect = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    QLabel* Label9 = nullptr;
    SpinField* schstr = nullptr;
    QLabel* Label10 = nullptr;
    SpinField* schend = nullptr;
    QPushButton* TestMach = nullptr;
    QPushButton* btnStop = nullptr;
};

} // namespace zel

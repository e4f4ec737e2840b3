#pragma once
// "Serial ports…": the serial ports of this machine with their state (OK, or why they will not
// open and the fix), and the choice of which device COM1 and COM2 stand for. The list follows
// adapters as they are plugged in and out.

#include "ports/PortChoices.h"
#include "ports/PortDiscovery.h"

#include <QDialog>

#include <memory>
#include <vector>

class QComboBox;
class QGridLayout;
class QLabel;
class QTreeWidget;

namespace zel {

namespace commission {
class PortWatcher;
}

class PortsDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int kComEntries = 2; // COM1 and COM2, as cbxComm offers them

    PortsDialog(commission::DiscoveryOptions options, QWidget* parent);
    ~PortsDialog() override;

    // The device chosen for each COM entry that has a choice (by stable name).
    commission::PortChoices Choices() const;
    // Discovers the ports again and shows them; the choices made so far stay.
    void Refresh();

private:
    void BuildList();
    void BuildChoice(int number, QGridLayout* grid);
    void FillChoice(int number, const QString& keep);
    void ShowFix();

    commission::DiscoveryOptions FOptions;
    std::vector<commission::PortInfo> FPorts;
    std::unique_ptr<commission::PortWatcher> FWatcher;
    QTreeWidget* FList = nullptr;
    QLabel* FFix = nullptr;
    QComboBox* FChoice[kComEntries] = {};
};

} // namespace zel

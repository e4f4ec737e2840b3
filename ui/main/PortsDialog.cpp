/*
 * Lists the machine's serial ports with a diagnosis of each and offers them as the devices for
 * COM1 and COM2. Refresh does the main work: it runs once in the constructor and again at each
 * call from the PortWatcher, discovers the ports into FPorts, and rebuilds the list and the combo
 * boxes from them. The selected row and the choices are carried across each rebuild. Nothing is
 * applied here; Choices only reports what the combo boxes hold.
 */
#include "ui/main/PortsDialog.h"

#include "comm/PortMap.h"
#include "comm/SerialComponent.h"
#include "ports/PortDiagnosis.h"
#include "ports/PortObserver.h"
#include "ports/PortWatcher.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace zel {

using namespace commission;

namespace {

// The order must match the header labels in BuildList; cColumns is the number of columns.
enum Column { cPort, cCom, cState, cStable, cDriver, cUsb, cProduct, cSerial, cColumns };

// The fix is stored in the State cell under this role, so ShowFix and the search for a first row
// need no second diagnosis.
constexpr int kFixRole = Qt::UserRole;
constexpr int kListMinWidth = 860;
constexpr int kListMinHeight = 160;

QString FileName(const QString& path) {
    return QFileInfo(path).fileName();
}

// {1, 2} becomes "COM1, COM2"; a port that no COM entry stands for gets an empty cell.
QString ComText(const std::vector<int>& com) {
    QStringList names;
    for (int n : com)
        names << QStringLiteral("COM%1").arg(n);
    return names.join(", ");
}

// What COMn is when nothing is chosen: the serial component's own rule.
QString AutomaticText(int number) {
    // COM numbers start at 1 and device numbers at 0, so COM1 names /dev/ttyUSB0 and /dev/ttyS0.
    // The one argument fills both places.
    return PortsDialog::tr("Automatic: /dev/ttyUSB%1 when present, else /dev/ttyS%1")
        .arg(number - 1);
}

} // namespace

PortsDialog::PortsDialog(DiscoveryOptions options, QWidget* parent)
    : QDialog(parent), FOptions(std::move(options)) {
    setObjectName("frmPorts");
    setWindowTitle(tr("Serial ports"));
    auto* intro =
        new QLabel(tr("The serial ports of this machine. Choose the device that COM1 and COM2 "
                      "stand for; an adapter with a stable name is remembered by it, so the "
                      "choice survives plugging it in elsewhere."),
                   this);
    intro->setWordWrap(true);
    BuildList();
    FFix = new QLabel(this);
    FFix->setObjectName("lblPortFix");
    FFix->setWordWrap(true);
    FFix->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* grid = new QGridLayout;
    for (int n = 1; n <= kComEntries; ++n)
        BuildChoice(n, grid);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addWidget(FList, 1);
    layout->addWidget(FFix);
    layout->addLayout(grid);
    layout->addWidget(buttons);

    // Needs the list, the fix label and both combo boxes, so it follows their construction. The
    // watcher is made last because its callback runs the same code.
    Refresh();
    FWatcher = std::make_unique<PortWatcher>([this] { Refresh(); }, FOptions);
}

// Defined here, where PortWatcher is a complete type; the header only declares it, and unique_ptr
// cannot delete an incomplete type.
PortsDialog::~PortsDialog() = default;

void PortsDialog::BuildList() {
    FList = new QTreeWidget(this);
    FList->setObjectName("lstPorts");
    FList->setRootIsDecorated(false);
    FList->setColumnCount(cColumns);
    FList->setHeaderLabels({tr("Port"), tr("COM"), tr("State"), tr("Stable name"), tr("Driver"),
                            tr("USB id"), tr("Product"), tr("Serial no.")});
    FList->setMinimumSize(kListMinWidth, kListMinHeight);
    // Also fires when Refresh selects a row, which is why Refresh fills in a row's fix before
    // making it current.
    connect(FList, &QTreeWidget::currentItemChanged, this, [this] { ShowFix(); });
}

void PortsDialog::BuildChoice(int number, QGridLayout* grid) {
    // Each entry takes two grid rows, the second for the environment note: COM1 has rows 0 and 1,
    // COM2 rows 2 and 3.
    const int row = (number - 1) * 2;
    auto* label = new QLabel(tr("COM%1 stands for").arg(number), this);
    auto* choice = new QComboBox(this);
    choice->setObjectName(QStringLiteral("cbxCom%1Device").arg(number));
    choice->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    FChoice[number - 1] = choice;
    grid->addWidget(label, row, 0);
    grid->addWidget(choice, row, 1);
    grid->setColumnStretch(2, 1);
    // Looked up once, while the dialog is built; Refresh leaves the note alone.
    const Bytes env = TSerialComponent::EnvironmentPath(static_cast<uint16_t>(number));
    if (env.empty())
        return;
    auto* note = new QLabel(tr("$ZEL_COM%1 is set to %2: COM%1 uses it, whatever is "
                               "chosen here.")
                                .arg(number)
                                .arg(QFile::decodeName(env.c_str())),
                            this);
    note->setObjectName(QStringLiteral("lblCom%1Environment").arg(number));
    grid->addWidget(note, row + 1, 1, 1, 2);
}

// Choices and selection are read before anything is cleared, since clearing the list deletes its
// items and FillChoice empties the combo boxes.
void PortsDialog::Refresh() {
    QStringList kept;
    for (int n = 1; n <= kComEntries; ++n) {
        const QComboBox* c = FChoice[n - 1];
        // An empty combo box means the first run, when the choice comes from TPortMap. The count
        // decides, not the data, because "Automatic" also has empty data and must survive a
        // refresh as a choice.
        kept.push_back(c->count()
                           ? c->currentData().toString()
                           : QFile::decodeName(TPortMap::Get(static_cast<uint16_t>(n)).c_str()));
    }
    FPorts = DiscoverPorts(FOptions);
    const QStringList paths = PortPaths(FPorts);
    // The row is remembered by its port path, as a pointer to the item would dangle after clear().
    const QString current = FList->currentItem() ? FList->currentItem()->text(cPort) : QString();
    FList->clear();
    for (const PortInfo& p : FPorts) {
        // Each port is observed together with the paths of all ports found in this pass.
        const Diagnosis d = Diagnose(ObservePort(p.path, paths));
        auto* item = new QTreeWidgetItem(FList);
        item->setText(cPort, p.path);
        item->setText(cStable, FileName(p.byId));
        item->setToolTip(cStable, p.byId);
        item->setText(cDriver, p.driver);
        item->setText(cUsb, p.usbId);
        item->setText(cProduct, p.product);
        item->setText(cSerial, p.serialNumber);
        item->setText(cCom, ComText(p.com));
        // An empty cause means that nothing is wrong with the port.
        item->setText(cState, d.cause.isEmpty() ? tr("OK") : d.cause);
        item->setData(cState, kFixRole, d.fix);
        item->setToolTip(cState, d.fix);
        if (item->text(cPort) == current)
            FList->setCurrentItem(item);
    }
    // Nothing chosen yet: show the first port that will not open, with its fix.
    for (int i = 0; !FList->currentItem() && i < FList->topLevelItemCount(); ++i)
        if (!FList->topLevelItem(i)->data(cState, kFixRole).toString().isEmpty())
            FList->setCurrentItem(FList->topLevelItem(i));
    for (int c = 0; c < cColumns; ++c)
        FList->resizeColumnToContents(c);
    for (int n = 1; n <= kComEntries; ++n)
        FillChoice(n, kept[n - 1]);
    // With no current row, as in an empty list, no row change would clear an old fix, so the label
    // is renewed here in any case.
    ShowFix();
}

// Rebuilds one combo box from FPorts and selects the entry whose data is `keep`; an empty `keep`
// stands for "Automatic".
void PortsDialog::FillChoice(int number, const QString& keep) {
    QComboBox* c = FChoice[number - 1];
    c->clear();
    c->addItem(AutomaticText(number), QString());
    for (const PortInfo& p : FPorts) {
        const QString text = p.byId.isEmpty() ? p.path : p.path + "  " + FileName(p.byId);
        // The user sees the path, with the stable file name if there is one, but the entry's data
        // is StableName(), which is what Choices returns.
        c->addItem(text, p.StableName());
    }
    // A chosen device that is absent now gets an entry of its own. Without it, unplugging an
    // adapter would silently turn the choice into "Automatic".
    if (!keep.isEmpty() && c->findData(keep) < 0)
        c->addItem(tr("%1 (not plugged in)").arg(keep), keep);
    // findData gives -1 when nothing matches; the lower bound of 0 then selects "Automatic", the
    // first entry.
    c->setCurrentIndex(std::max(0, c->findData(keep)));
}

// With no current row, or one without a fix, the label is emptied.
void PortsDialog::ShowFix() {
    const QTreeWidgetItem* item = FList->currentItem();
    const QString fix = item ? item->data(cState, kFixRole).toString() : QString();
    FFix->setText(fix.isEmpty() ? QString() : tr("%1 — fix: %2").arg(item->text(cPort), fix));
}

// An entry left on "Automatic" has empty data and is left out: with only COM2 set to a device, the
// result holds the single key 2.
PortChoices PortsDialog::Choices() const {
    PortChoices out;
    for (int n = 1; n <= kComEntries; ++n)
        if (const QString d = FChoice[n - 1]->currentData().toString(); !d.isEmpty())
            out[n] = d;
    return out;
}

} // namespace zel

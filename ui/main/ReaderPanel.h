#pragma once
// The reader panel "Panel2": the reader worked on (number and model), the new number with its
// "Setting" button, the two lamps, the operation buttons and the group that holds the log. It
// says what was asked for; the window acts.

#include "reader/ReaderSession.h"

#include <QFrame>

#include <optional>

class QComboBox;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QToolButton;

namespace zel {

class Lamp;
class SpinField;

class ReaderPanel : public QFrame {
    Q_OBJECT
public:
    static constexpr int kNoModel = -1;

    explicit ReaderPanel(QWidget* parent);

    // Shows the log in the "Finger Scan" group. The log stays a child of an ancestor further
    // up, so that it stays readable while this panel is disabled.
    void HoldLog(QWidget* log);
    // Shows the site view's button beside the four operation buttons; like the log, it stays
    // usable while this panel is disabled.
    void HoldSiteButton(QWidget* button);

    // edtMNO: the number of the reader worked on.
    int Reader() const;
    void SetReader(int number);
    // SpinEdit1: the number "Setting" gives it.
    int NewNumber() const;
    // The cbxModel item chosen, or kNoModel: an edited text that is no item counts as none.
    int SelectedModel() const;
    void SelectModel(int model);
    QString ModelText(int model) const;
    // The model chosen, as the journal keeps it (the items are in the enum's order); none when
    // SelectedModel is kNoModel.
    std::optional<commission::Model> ChosenModel() const;
    Lamp* TxLamp() const { return lblTx; }
    Lamp* RxLamp() const { return lblRx; }

signals:
    void renumberRequested();
    void readRequested();
    void writeRequested();
    void fingerScanRequested();
    void defaultRequested();

private:
    QGroupBox* BuildReaderInfoGroup();
    QWidget* BuildButtonRow();
    QGroupBox* BuildLogGroup();

    QGroupBox* GroupBox2 = nullptr;
    QLabel* Label37 = nullptr;
    SpinField* edtMNO = nullptr;
    QLabel* Label4 = nullptr;
    QComboBox* cbxModel = nullptr;
    QLabel* Label3 = nullptr;
    SpinField* SpinEdit1 = nullptr;
    QPushButton* btSetRMNo = nullptr;
    Lamp* lblTx = nullptr;
    Lamp* lblRx = nullptr;
    QToolButton* btnRead = nullptr;
    QToolButton* btnWrite = nullptr;
    QToolButton* btnFPS = nullptr;
    QToolButton* btnDefault = nullptr;
    QGroupBox* GroupBox3 = nullptr;
    QHBoxLayout* FButtons = nullptr; // the row of the lamps and the operation buttons
};

} // namespace zel

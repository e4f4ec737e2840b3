#pragma once
// The page "ZEL02": nineteen words of the reader's parameter block as decimal text fields, five
// of them advanced (enabled only in advanced mode).

#include "protocol/ParamTable.h"

#include <QStringList>
#include <QWidget>
#include <array>
#include <cstddef>

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;

namespace zel {

class TZEL;

class ParamPage : public QWidget {
    Q_OBJECT
public:
    static constexpr int kFields = kParamCount;
    static constexpr int kLeftColumnFields = 10;
    static constexpr int kMaxWord = 65535;

    explicit ParamPage(QWidget* parent);

    using FieldList = std::array<QLineEdit*, kFields>;

    // Field number 1-19, named "edt02_%.2d".
    QLineEdit* Field(int number) const { return FFields[static_cast<size_t>(number - 1)]; }
    // The field of one of kParamSpecs.
    QLineEdit* Field(const ParamSpec& param) const;
    // All fields, in the order of their numbers (kParamSpecs' order).
    const FieldList& Fields() const { return FFields; }
    static QString FieldName(int number);

    // Words into the fields, the greyed advanced ones too: the page shows what a write sends.
    void LoadPage(const TZEL& reader);
    // Only the five advanced fields.
    void LoadAdvanced(const TZEL& reader);
    // Fields into their words (low 16 bits); raises ZelError at a field that is no integer.
    // With advanced mode off the advanced words keep the reader's values.
    void StorePage(TZEL& reader, bool advanced) const;
    // With advanced mode off the greyed fields keep their text.
    void SetDefaults(bool advanced);
    void SetAdvanced(bool on);
    // Decimal digits only, at most kMaxWord: what a write accepts.
    static bool IsValidNumber(const QString& text);
    // Why field `number`'s text will not do, naming the setting: not a whole number, or (with
    // `inRange`) outside the setting's range. Empty when it will.
    static QString Problem(int number, const QString& text, bool inRange);
    // "Include exposure", beside the profile buttons: a saved profile carries EXP_BRIGHTNESS
    // and EXP_GAIN, each reader's own auto-exposure result, only when ticked.
    bool IncludeExposure() const;
    // "From reader 003" under the fields; 0 for values that came from no reader.
    void SetSource(int reader);
    int Source() const { return FSourceReader; }
    // The fields now hold what the reader holds: no field is marked "not written" any more.
    void MarkWritten();
    // A field whose text differs from what the reader was last known to hold is shown bold,
    // and the page says "not written".
    bool Unwritten() const;

signals:
    // "Save profile…" and "Load profile…", from the page's context menu or its two buttons.
    void saveProfileRequested();
    void loadProfileRequested();

private:
    void AddRow(int index);
    void AddProfileActions();
    void Load(const TZEL& reader, bool advancedOnly);
    void AddStatusRow();
    void UpdateMarks();

    FieldList FFields{};
    std::array<QLabel*, kFields> FLabels{};
    QCheckBox* FIncludeExposure = nullptr;
    QStringList FWritten; // each field's text as the reader holds it, as far as known
    int FSourceReader = 0;
    QLabel* FSource = nullptr;
    QLabel* FUnwritten = nullptr;
    QLabel* FAdvancedMode = nullptr;
};

} // namespace zel

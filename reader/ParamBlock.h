#pragma once
// The nineteen settings of a parameter block, by name: reading, changing and checking them.

#include "protocol/ParamTable.h"

#include <QJsonObject>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace zel::commission {

inline constexpr size_t kBlockSize = 64;
using Block = std::array<uint8_t, kBlockSize>;

uint16_t SettingValue(const Block& block, const ParamSpec& param);
void SetSetting(Block& block, const ParamSpec& param, uint16_t value);
uint16_t LayoutType(const Block& block);

// The nineteen settings by name, in field order.
QJsonObject SettingsJson(const Block& block);
QString BlockHex(const Block& block);

// The words no setting names (the layout type among them): no apply changes them, so they tell
// one reader's block from another's.
inline constexpr size_t kOwnWordCount = kBlockSize / 2 - kParamCount;
std::array<uint16_t, kOwnWordCount> OwnWords(const Block& block);
// Whether two blocks are of one reader: at most kMaxOwnWordDrift of their own words differ (a
// word or two may drift on a real reader; another reader differs in most of them).
inline constexpr size_t kMaxOwnWordDrift = kOwnWordCount / 4;
bool SameReader(const Block& a, const Block& b);

// EXP_BRIGHTNESS and EXP_GAIN: what the reader's own auto exposure found for its sensor, so
// one reader's values are no good for another.
bool IsExposureResult(const ParamSpec& param);

struct SettingChange {
    const ParamSpec* param;
    uint16_t value;
};

// Empty when the value is one the setting accepts, else the reason, naming the setting.
QString CheckValue(const ParamSpec& param, int64_t value);

// "NAME=VALUE" checked against the table: the name must exist, the value be in the setting's
// range, and an advanced setting needs `advanced`. Nothing, with error set, otherwise.
std::optional<SettingChange> ParseAssignment(const QString& text, bool advanced, QString& error);

// The settings whose values differ, as (setting, value in `from`, value in `to`).
struct Difference {
    const ParamSpec* param;
    uint16_t have, want;
};
std::vector<Difference> Differences(const Block& have, const std::vector<SettingChange>& want);

// A word read back otherwise than it was sent: the setting it holds, or none for a word no
// setting names (the layout type among them).
struct WordDifference {
    const ParamSpec* param = nullptr;
    size_t offset = 0; // of the word's first byte
    uint16_t sent = 0, held = 0;
};
// Every word that differs, in block order.
std::vector<WordDifference> WordDifferences(const Block& sent, const Block& held);
// "SECURITY_LEVEL", or "a word no setting names".
QString WordName(const WordDifference& d);
// The bytes that differ, each group under the word they belong to: "SECURITY_LEVEL (byte 6:
// sent 07, read 06), a word no setting names (byte 46: sent 12, read 13)". The name comes
// first: a narrow column still shows what is wrong.
QString MismatchText(const Block& sent, const Block& held);

} // namespace zel::commission

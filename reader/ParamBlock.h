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

} // namespace zel::commission

/*
 * Treats a parameter block as 32 little-endian words and maps settings to them through the offsets
 * in kParamSpecs. Typed text passes through ParseAssignment, which looks up the name and checks
 * the range, and becomes a SettingChange; Differences then holds such changes against a reader's
 * block. After a write, WordDifferences compares whole blocks, words without a setting included,
 * and MismatchText puts the result into words. The functions keep no state: results depend on the
 * arguments and the table alone.
 */
#include "reader/ParamBlock.h"

#include "helpers/ByteStr.h"

#include <QStringList>

#include <algorithm>
#include <cstdint>
#include <string_view>

namespace zel::commission {

// Low byte first: bytes 2C 01 at the offset give 0x012C, which is 300. The offset must leave room
// for two bytes, so 62 is the highest that fits; the index is not checked.
uint16_t SettingValue(const Block& block, const ParamSpec& param) {
    return static_cast<uint16_t>(block[param.offset] | block[param.offset + 1] << 8);
}

// Stores the value without a range check, so it has to pass CheckValue beforehand. The other bytes
// of the block stay as they are.
void SetSetting(Block& block, const ParamSpec& param, uint16_t value) {
    block[param.offset] = static_cast<uint8_t>(value & 0xFF);
    block[param.offset + 1] = static_cast<uint8_t>(value >> 8);
}

uint16_t LayoutType(const Block& block) {
    return static_cast<uint16_t>(block[0] | block[1] << 8);
}

QJsonObject SettingsJson(const Block& block) {
    QJsonObject o;
    for (const ParamSpec& s : kParamSpecs)
        o.insert(QLatin1String(s.name), SettingValue(block, s));
    return o;
}

QString BlockHex(const Block& block) {
    return QString::fromStdString(BytesToHexText(block.data(), static_cast<int>(block.size()), {}));
}

// Walks the block word by word and keeps, in block order, those at whose offset no setting starts.
// With nineteen settings that leaves 32 - 19 = 13 words.
std::array<uint16_t, kOwnWordCount> OwnWords(const Block& block) {
    std::array<uint16_t, kOwnWordCount> words{};
    size_t n = 0;
    for (size_t offset = 0; offset < kBlockSize; offset += 2) {
        const bool setting =
            std::any_of(kParamSpecs.begin(), kParamSpecs.end(),
                        [offset](const ParamSpec& s) { return s.offset == offset; });
        // The bound on n keeps the write inside the array should the table name fewer distinct
        // even offsets than kParamCount promises.
        if (!setting && n < words.size())
            words[n++] = static_cast<uint16_t>(block[offset] | block[offset + 1] << 8);
    }
    return words;
}

// With thirteen own words the allowed drift is 13 / 4 = 3: three differing words still mean the
// same reader, four mean another.
bool SameReader(const Block& a, const Block& b) {
    const auto wa = OwnWords(a), wb = OwnWords(b);
    size_t differ = 0;
    for (size_t i = 0; i < wa.size(); ++i)
        differ += wa[i] != wb[i];
    return differ <= kMaxOwnWordDrift;
}

bool IsExposureResult(const ParamSpec& param) {
    const std::string_view name = param.name;
    return name == "EXP_BRIGHTNESS" || name == "EXP_GAIN";
}

// Takes the value as 64 bits so that it is judged before it is narrowed to a word: 65537 is seen
// as 65537, not as 1.
QString CheckValue(const ParamSpec& param, int64_t value) {
    if (value >= param.min && value <= param.max)
        return {};
    return QLatin1String(param.name) + ": " + QString::number(value) + " is out of range (" +
           QString::number(param.min) + " - " + QString::number(param.max) + ")";
}

// The name is looked up before anything else, so a mistyped name is reported as unknown even when
// its value is missing too. On success error is left untouched.
std::optional<SettingChange> ParseAssignment(const QString& text, bool advanced, QString& error) {
    const qsizetype eq = text.indexOf(u'=');
    const QString name = eq < 0 ? text : text.left(eq);
    const ParamSpec* param = FindParam(name.toStdString());
    if (!param) {
        error = "unknown setting '" + name + "' (zelctl read lists the names)";
        return std::nullopt;
    }
    if (eq < 0) {
        error = name + ": expected " + name + "=VALUE";
        return std::nullopt;
    }
    if (param->advanced && !advanced) {
        error = name + " is an advanced setting: add --advanced to change it";
        return std::nullopt;
    }
    // Only the first '=' splits the text, so in "NAME=1=2" the value is "1=2", which fails the
    // digit test.
    const QString valueText = text.mid(eq + 1);
    if (!IsDigitsOnly(valueText.toStdString())) {
        error = name + ": '" + valueText + "' is not a whole number";
        return std::nullopt;
    }
    // Digits beyond any word's range all count as out of range; no overflow on the way.
    const int64_t value = valueText.size() > 9 ? INT64_MAX : valueText.toLongLong();
    if (QString why = CheckValue(*param, value); !why.isEmpty()) {
        // INT64_MAX only marks a number with too many digits; the message quotes what was typed
        // instead of that marker.
        error = value == INT64_MAX
                    ? name + ": " + valueText + " is out of range (" + QString::number(param->min) +
                          " - " + QString::number(param->max) + ")"
                    : why;
        return std::nullopt;
    }
    return SettingChange{param, static_cast<uint16_t>(value)};
}

// Looks only at the settings in want and keeps their order; a setting listed twice is compared
// twice.
std::vector<Difference> Differences(const Block& have, const std::vector<SettingChange>& want) {
    std::vector<Difference> out;
    for (const SettingChange& c : want)
        if (const uint16_t v = SettingValue(have, *c.param); v != c.value)
            out.push_back({c.param, v, c.value});
    return out;
}

std::vector<WordDifference> WordDifferences(const Block& sent, const Block& held) {
    std::vector<WordDifference> out;
    for (size_t at = 0; at < kBlockSize; at += 2) {
        const auto word = [at](const Block& b) {
            return static_cast<uint16_t>(b[at] | b[at + 1] << 8);
        };
        if (word(sent) == word(held))
            continue;
        // A setting is matched by the offset of its first byte. The pointer stored below refers
        // into the table itself, so nobody has to free it.
        const auto param = std::find_if(std::begin(kParamSpecs), std::end(kParamSpecs),
                                        [at](const ParamSpec& p) { return p.offset == at; });
        out.push_back(
            {param == std::end(kParamSpecs) ? nullptr : &*param, at, word(sent), word(held)});
    }
    return out;
}

QString WordName(const WordDifference& d) {
    return d.param ? QString::fromLatin1(d.param->name) : QStringLiteral("a word no setting names");
}

// Goes down to single bytes: if 0x0107 was sent and 0x0106 is held, only the low byte is listed,
// as sent 07, read 06. Equal blocks give an empty string.
QString MismatchText(const Block& sent, const Block& held) {
    const auto hex = [](uint8_t v) {
        return QStringLiteral("%1").arg(v, 2, 16, QLatin1Char('0')).toUpper();
    };
    QStringList words;
    for (const WordDifference& d : WordDifferences(sent, held)) {
        QStringList bytes;
        for (size_t i = d.offset; i < d.offset + 2; ++i)
            if (sent[i] != held[i])
                bytes << QStringLiteral("byte %1: sent %2, read %3")
                             .arg(i)
                             .arg(hex(sent[i]), hex(held[i]));
        words << WordName(d) + " (" + bytes.join("; ") + ")";
    }
    return words.join(", ");
}

} // namespace zel::commission

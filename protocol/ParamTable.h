#pragma once
// The nineteen settings of the parameter block (layout type 2): name, default, byte offset of
// the word and the range the reader accepts. Shared by the window and the command-line tool so
// both name, place and check a setting the same way.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace zel {

struct ParamSpec {
    const char* name;    // as the reader's documentation spells it ("IDENTIRY_RANGE")
    const char* initial; // the window's initial and default text
    size_t offset;       // byte offset of the word in the block
    bool advanced;       // editable only in advanced mode
    uint16_t min, max;   // accepted values; a label that states no range accepts any word
};

inline constexpr int kParamCount = 19;

// In field order: edt02_01 .. edt02_19.
inline constexpr std::array<ParamSpec, kParamCount> kParamSpecs{{
    {"USING_MASTER_AUTHENICATION", "0", 2, false, 0, 1},
    {"SECURITY_LEVEL", "5", 6, false, 1, 9},
    {"USING_RELAY", "0", 8, true, 0, 1},
    {"COMM_SPEED", "17", 10, true, 0, 65535},
    {"EXP_BRIGHTNESS", "200", 12, false, 0, 1000},
    {"EXP_GAIN", "40", 16, false, 0, 63},
    {"SECURITY_LEVEL_IDENTIFY", "3", 18, false, 1, 9},
    {"WIEGAND_FORMAT", "300", 20, true, 0, 65535},
    {"WIEGAND_SITE_CODE", "0", 22, true, 0, 65535},
    {"REGISTER_QUALITY", "40", 24, false, 30, 100},
    {"VERIFY_QUALITY", "30", 26, false, 10, 100},
    {"EXP_CONTRAST", "0", 28, false, 0, 100},
    {"AUTO_IDENTIFY_RELAY_TIME", "0", 30, false, 0, 10000},
    {"USING_CHECKSUM", "0", 34, true, 0, 1},
    {"USING_HIGH_SECURITY", "1", 36, false, 0, 1},
    {"SMART_CAPTURE", "0", 38, false, 0, 1},
    {"USING_DIFF_FP_REGISTER", "0", 40, false, 0, 1},
    {"QUALITY_FEEDBACK", "0", 42, false, 0, 1},
    {"IDENTIRY_RANGE", "0", 44, false, 0, 255},
}};

// The setting of that exact name, or nullptr.
inline const ParamSpec* FindParam(std::string_view name) {
    for (const ParamSpec& s : kParamSpecs)
        if (name == s.name)
            return &s;
    return nullptr;
}

} // namespace zel

#pragma once
// The nineteen settings of the parameter block (layout type 2): name, caption, default, byte
// offset of the word and the range the reader accepts. Shared by the window and the
// command-line tool so both name, place and check a setting the same way.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace zel {

struct ParamSpec {
    const char* name;      // as the reader's documentation spells it ("IDENTIRY_RANGE")
    const char* caption;   // the window's label text, with the range when it states one
    const char* labelName; // the window's label control
    const char* initial;   // the window's initial and default text
    size_t offset;         // byte offset of the word in the block
    bool advanced;         // editable only in advanced mode
    uint16_t min, max;     // accepted values; a label that states no range accepts any word
};

inline constexpr int kParamCount = 19;

// In field order: edt02_01 .. edt02_19.
inline constexpr std::array<ParamSpec, kParamCount> kParamSpecs{{
    {"USING_MASTER_AUTHENICATION", "USING_MASTER_AUTHENICATION (0 - 1)", "Label11", "0", 2, false,
     0, 1},
    {"SECURITY_LEVEL", "SECURITY_LEVEL (1 - 9)", "Label19", "5", 6, false, 1, 9},
    {"USING_RELAY", "USING_RELAY (0 - 1)", "lbl02_03", "0", 8, true, 0, 1},
    {"COMM_SPEED", "COMM_SPEED", "lbl02_04", "17", 10, true, 0, 65535},
    {"EXP_BRIGHTNESS", "EXP_BRIGHTNESS (0 - 1000)", "Label22", "200", 12, false, 0, 1000},
    {"EXP_GAIN", "EXP_GAIN (0 - 63)", "Label24", "40", 16, false, 0, 63},
    {"SECURITY_LEVEL_IDENTIFY", "SECURITY_LEVEL_IDENTIFY (1 - 9)", "Label25", "3", 18, false, 1, 9},
    {"WIEGAND_FORMAT", "WIEGAND_FORMAT", "lbl02_08", "300", 20, true, 0, 65535},
    {"WIEGAND_SITE_CODE", "WIEGAND_SITE_CODE", "lbl02_09", "0", 22, true, 0, 65535},
    {"REGISTER_QUALITY", "REGISTER_QUALITY (30 - 100)", "Label28", "40", 24, false, 30, 100},
    {"VERIFY_QUALITY", "VERIFY_QUALITY (10 - 100)", "Label29", "30", 26, false, 10, 100},
    {"EXP_CONTRAST", "EXP_CONTRAST (0 - 100)", "Label30", "0", 28, false, 0, 100},
    {"AUTO_IDENTIFY_RELAY_TIME", "AUTO_IDENTIFY_RELAY_TIME (0 - 10000)", "Label31", "0", 30, false,
     0, 10000},
    {"USING_CHECKSUM", "USING_CHECKSUM (0 - 1)", "lbl02_14", "0", 34, true, 0, 1},
    {"USING_HIGH_SECURITY", "USING_HIGH_SECURITY (0 - 1)", "Label34", "1", 36, false, 0, 1},
    {"SMART_CAPTURE", "SMART_CAPTURE (0 - 1)", "Label23", "0", 38, false, 0, 1},
    {"USING_DIFF_FP_REGISTER", "USING_DIFF_FP_REGISTER (0 - 1)", "Label32", "0", 40, false, 0, 1},
    {"QUALITY_FEEDBACK", "QUALITY_FEEDBACK (0 - 1)", "Label36", "0", 42, false, 0, 1},
    {"IDENTIRY_RANGE", "IDENTIRY_RANGE (0 - 255)", "Label35", "0", 44, false, 0, 255},
}};

// The setting of that exact name, or nullptr.
inline const ParamSpec* FindParam(std::string_view name) {
    for (const ParamSpec& s : kParamSpecs)
        if (name == s.name)
            return &s;
    return nullptr;
}

} // namespace zel

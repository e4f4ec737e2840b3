#pragma once
// The parameter page's labels: each setting's caption (with the range when it states one) and
// the name of its label control, in field order as the reader's settings are.

#include "protocol/ParamTable.h"

#include <array>

namespace zel {

struct ParamLabel {
    const char* caption;
    const char* labelName;
};

// In field order: edt02_01 .. edt02_19, beside kParamSpecs.
inline constexpr std::array<ParamLabel, kParamCount> kParamLabels{{
    {"USING_MASTER_AUTHENICATION (0 - 1)", "Label11"},
    {"SECURITY_LEVEL (1 - 9)", "Label19"},
    {"USING_RELAY (0 - 1)", "lbl02_03"},
    {"COMM_SPEED", "lbl02_04"},
    {"EXP_BRIGHTNESS (0 - 1000)", "Label22"},
    {"EXP_GAIN (0 - 63)", "Label24"},
    {"SECURITY_LEVEL_IDENTIFY (1 - 9)", "Label25"},
    {"WIEGAND_FORMAT", "lbl02_08"},
    {"WIEGAND_SITE_CODE", "lbl02_09"},
    {"REGISTER_QUALITY (30 - 100)", "Label28"},
    {"VERIFY_QUALITY (10 - 100)", "Label29"},
    {"EXP_CONTRAST (0 - 100)", "Label30"},
    {"AUTO_IDENTIFY_RELAY_TIME (0 - 10000)", "Label31"},
    {"USING_CHECKSUM (0 - 1)", "lbl02_14"},
    {"USING_HIGH_SECURITY (0 - 1)", "Label34"},
    {"SMART_CAPTURE (0 - 1)", "Label23"},
    {"USING_DIFF_FP_REGISTER (0 - 1)", "Label32"},
    {"QUALITY_FEEDBACK (0 - 1)", "Label36"},
    {"IDENTIRY_RANGE (0 - 255)", "Label35"},
}};

} // namespace zel

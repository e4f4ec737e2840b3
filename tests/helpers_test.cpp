#include "helpers/ByteStr.h"

#include <gtest/gtest.h>

using namespace zel;

TEST(ByteStr, HexTextToBytesKeepsOnlyDigitPairs) {
    const struct {
        const char* text;
        Bytes bytes;
    } cases[] = {
        {"A3 a4", Bytes("\xA3\xA4", 2)},
        {"1-2-3", Bytes("\x12", 1)},
        {"0x1F", Bytes("\x01", 1)}, // only the 'x' is dropped: digits 0,1,F
        {"F", ""},
        {"", ""},
        {"zz", ""},
        {"00,ff", Bytes("\x00\xFF", 2)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HexTextToBytes(c.text), c.bytes) << c.text;
}

TEST(ByteStr, BytesToHexTextWritesUpperCaseWithTrailingSeparator) {
    const Bytes b("\x00\x0F\xFF", 3);
    EXPECT_EQ(BytesToHexText(b), "000FFF");
    EXPECT_EQ(BytesToHexText(b, ", "), "00, 0F, FF, ");
    EXPECT_EQ(BytesToHexText(b.data(), 0, ", "), "");
}

TEST(ByteStr, WordAndReverseFollowTheWireOrder) {
    const unsigned char w[] = {0x01, 0x02};
    EXPECT_EQ(BytesToWordBE(w), 258);
    unsigned char three[] = {1, 2, 3};
    ReverseBytes(three, 3);
    EXPECT_EQ(Bytes(reinterpret_cast<char*>(three), 3), Bytes("\x03\x02\x01", 3));
    unsigned char two[] = {0x00, 0x40};
    ReverseBytes(two, 2);
    EXPECT_EQ(two[0], 0x40);
    EXPECT_EQ(two[1], 0x00);
    unsigned char one[] = {7};
    ReverseBytes(one, 1);
    ReverseBytes(one, 0);
    EXPECT_EQ(one[0], 7);
}

TEST(ByteStr, HexDigitValueIsZeroForNonDigits) {
    EXPECT_EQ(HexDigitValue('9'), 9);
    EXPECT_EQ(HexDigitValue('a'), 10);
    EXPECT_EQ(HexDigitValue('F'), 15);
    EXPECT_EQ(HexDigitValue('g'), 0);
    EXPECT_EQ(HexDigitValue(' '), 0);
}

TEST(ByteStr, BytesFromMemoryCopiesEveryByteIncludingZero) {
    const char raw[] = {'\0', 'A', '\0'};
    EXPECT_EQ(BytesFromMemory(raw, 3), Bytes(raw, 3));
    EXPECT_EQ(BytesFromMemory(nullptr, 3), "");
}

TEST(ByteStr, IsDigitsOnlyRejectsSignsBlanksAndEmpty) {
    EXPECT_TRUE(IsDigitsOnly("007"));
    for (const char* t : {"-7", "1.2", "", "1 0", "+1", "1a", " 1"})
        EXPECT_FALSE(IsDigitsOnly(t)) << '\'' << t << '\'';
}

TEST(ByteStr, SplitTextAppendsPiecesLikeTheConnectionParser) {
    const struct {
        const char* text;
        StrList pieces;
    } cases[] = {
        {"a,,b", {"a", "", "b"}},
        {"a,b,", {"a", "b"}},
        {"", {}},
        {",a", {"", "a"}},
        {"TCP,127.0.0.1,4444", {"TCP", "127.0.0.1", "4444"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SplitText(c.text, ","), c.pieces) << c.text;
    EXPECT_EQ(SplitText("x,y", ",", {"keep"}), (StrList{"keep", "x", "y"}));
    EXPECT_EQ(SplitText("x,y", "", {"keep"}), StrList{"keep"});
}

TEST(ByteStr, TextToIntFollowsTheIntegerTextRule) {
    const struct {
        const char* text;
        std::optional<int32_t> value;
    } cases[] = {
        {"$1F", 31},
        {"x1f", 31},
        {"X1F", 31},
        {"0X1F", 31},
        {"0x1f", 31},
        {" 12", 12},
        {"+5", 5},
        {"-5", -5},
        {"0", 0},
        {"007", 7},
        {"2147483647", 2147483647},
        {"-2147483648", INT32_MIN},
        {"$FFFFFFFF", -1},
        {"", std::nullopt},
        {" ", std::nullopt},
        {"12 ", std::nullopt},
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"0x100000000", std::nullopt},
        {"$", std::nullopt},
        {"0x", std::nullopt},
        {"-$5", std::nullopt},
        {"+", std::nullopt},
        {"1 0", std::nullopt},
        {"12a", std::nullopt},
        {"99999999999999999999", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TextToInt(c.text), c.value) << '\'' << c.text << '\'';
}

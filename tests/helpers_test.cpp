/*
 * Checks the byte, text and language helpers, mostly with tables that pair an input with the exact
 * value expected. A loop feeds each row to one function and streams the input after the check, so
 * a failing row names itself while the later rows still run. The language choice is handed its
 * environment as a callback, so a row can set LANG and its kin without touching the process. The
 * translators are the exception: they are loaded from the program's own resources.
 */
#include "helpers/ByteStr.h"
#include "helpers/Language.h"
#include "helpers/SafeText.h"
#include "helpers/Translations.h"

#include <gtest/gtest.h>

using namespace zel;

// Separators vanish before the digits are paired, so a pair may span one: "1-2-3" gives the digits
// 1, 2, 3, hence the byte 0x12, and the odd 3 is dropped.
TEST(ByteStr, HexTextToBytesKeepsOnlyDigitPairs) {
    const struct {
        const char* text;
        // Built with an explicit length, since as a plain C string "\x00\xFF" would end at its
        // first byte and come out empty.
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

// The separator follows each byte, the last one too, so a caller that wants none at the end must
// cut it off. With a length of 0 not even the separator is written.
TEST(ByteStr, BytesToHexTextWritesUpperCaseWithTrailingSeparator) {
    const Bytes b("\x00\x0F\xFF", 3);
    EXPECT_EQ(BytesToHexText(b), "000FFF");
    EXPECT_EQ(BytesToHexText(b, ", "), "00, 0F, FF, ");
    EXPECT_EQ(BytesToHexText(b.data(), 0, ", "), "");
}

TEST(ByteStr, WordAndReverseFollowTheWireOrder) {
    const unsigned char w[] = {0x01, 0x02};
    // The first byte is the high one: 0x01 * 256 + 0x02 = 258.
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
    // Lengths 1 and 0 must change nothing; 0 is the case where an unsigned "length - 1" would wrap
    // to a huge index.
    ReverseBytes(one, 0);
    EXPECT_EQ(one[0], 7);
}

// A result of 0 stands both for the digit '0' and for no digit at all, so a caller that must tell
// them apart has to check the character first.
TEST(ByteStr, HexDigitValueIsZeroForNonDigits) {
    EXPECT_EQ(HexDigitValue('9'), 9);
    EXPECT_EQ(HexDigitValue('a'), 10);
    EXPECT_EQ(HexDigitValue('F'), 15);
    EXPECT_EQ(HexDigitValue('g'), 0);
    EXPECT_EQ(HexDigitValue(' '), 0);
}

TEST(ByteStr, BytesFromMemoryCopiesEveryByteIncludingZero) {
    // Zeros at both ends: a copy that stopped at the first zero would come back empty.
    const char raw[] = {'\0', 'A', '\0'};
    EXPECT_EQ(BytesFromMemory(raw, 3), Bytes(raw, 3));
    EXPECT_EQ(BytesFromMemory(nullptr, 3), "");
}

TEST(ByteStr, IsDigitsOnlyRejectsSignsBlanksAndEmpty) {
    EXPECT_TRUE(IsDigitsOnly("007"));
    // The quotes in the failure message make a leading blank or an empty text visible.
    for (const char* t : {"-7", "1.2", "", "1 0", "+1", "1a", " 1"})
        EXPECT_FALSE(IsDigitsOnly(t)) << '\'' << t << '\'';
}

// A delimiter at the end adds no empty last piece, while one at the start or two in a row do:
// "a,b," gives two pieces, ",a" gives "" and "a".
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
    // The third argument is a list the pieces are added to, not replaced by. With an empty
    // delimiter nothing is added, not even the whole text.
    EXPECT_EQ(SplitText("x,y", ",", {"keep"}), (StrList{"keep", "x", "y"}));
    EXPECT_EQ(SplitText("x,y", "", {"keep"}), StrList{"keep"});
}

// Decimal text must fit the signed range, but hex text may fill all 32 bits: $FFFFFFFF wraps to
// -1, while 0x100000000 needs a 33rd bit and is refused. A blank is accepted in front but not
// behind, and a sign does not go with hex.
TEST(ByteStr, TextToIntFollowsTheIntegerTextRule) {
    const struct {
        const char* text;
        // An empty optional marks text that is no number, which keeps it apart from a valid 0.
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

// The C1 range 0x80 to 0x9F counts as control characters as well as 0x00 to 0x1F and 0x7F. U+00A0
// lies just above it and must stay.
TEST(SafeText, TerminalTextWritesEveryControlCharacterAsHex) {
    const struct {
        QString in;
        QString out;
    } cases[] = {
        {"Depot 4", "Depot 4"},
        {"\x1b]0;owned\x07site", "\\x1b]0;owned\\x07site"}, // a title set and a bell
        {"a\r\nfake line", "a\\x0d\\x0afake line"},
        {QString("tab\there"), "tab\\x09here"},
        {QString(QChar(0)) + "nul", "\\x00nul"},
        {QString("del") + QChar(0x7F), "del\\x7f"},
        {QString(QChar(0x9B)) + "2J", "\\x9b2J"}, // C1 CSI: clears a screen on its own
        {QString::fromUtf8("Z\u00fcrich \u2192 Halle \u00a0B"),
         QString::fromUtf8("Z\u00fcrich \u2192 Halle \u00a0B")}, // printable text stays
    };
    for (const auto& c : cases)
        EXPECT_EQ(zel::TerminalText(c.in), c.out) << c.in.toStdString();
}

// The symbol is U+2400 plus the code: 0x1B becomes U+241B and 0x0A becomes U+240A. 0x7F has its
// own, U+2421, and C1 characters have none, so 0x85 falls back to hex.
TEST(SafeText, VisibleTextShowsControlCharactersAsSymbols) {
    EXPECT_EQ(zel::VisibleText("a\x1b[2Jb\n"), QString::fromUtf8("a\u241b[2Jb\u240a"));
    EXPECT_EQ(zel::VisibleText(QString("x") + QChar(0x7F) + QChar(0x85)),
              QString::fromUtf8("x\u2421\\x85"));
    EXPECT_EQ(zel::VisibleText("plain"), "plain");
}

// The apostrophe goes in first and the quoting wraps the result, so it ends up inside the quotes.
// A leading sign is left alone only when the whole field is a number: "-5" stays, "-2+3" and a
// bare "-" do not. A newline is kept raw within quotes, while a carriage return turns into hex.
TEST(SafeText, CsvFieldNeutralisesFormulasAndKeepsNumbers) {
    const struct {
        QString in;
        QString out;
    } cases[] = {
        {"=cmd|' /C calc'!A0", "'=cmd|' /C calc'!A0"},
        {"@SUM(1+1)", "'@SUM(1+1)"},
        {"+1+cmd", "'+1+cmd"},
        {"-2+3", "'-2+3"},
        {"=HYPERLINK(\"http://x.invalid\",\"a,b\")",
         "\"'=HYPERLINK(\"\"http://x.invalid\"\",\"\"a,b\"\")\""}, // then quoted as RFC 4180 says
        {"\tcell", "'\tcell"},
        {"\r=1", "'\\x0d=1"},
        {"-5", "-5"}, // numbers stay numbers
        {"+12", "+12"},
        {"-0.25", "-0.25"},
        {"1e-3", "1e-3"},
        {"-", "'-"},
        {"Depot 4, Hall B", "\"Depot 4, Hall B\""},
        {"two\nlines", "\"two\nlines\""},
        {"a\x1b[2Jb", "a\\x1b[2Jb"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(zel::CsvField(c.in), c.out) << c.in.toStdString();
}

// The first of LC_ALL, LC_MESSAGES and LANG that is not empty is the locale, and the later ones
// are not looked at even if it names no language: C.UTF-8 in LC_ALL over fr_FR in LANG gives en,
// not fr.
TEST(Language, TheAskedLanguageWinsElseTheLocaleAsGettextReadsIt) {
    const struct {
        const char* asked;
        const char* language; // LANGUAGE
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        const char* chosen;
    } cases[] = {
        {"", "", "", "", "", "en"},                                  // nothing set
        {"", "", "", "", "de_DE.UTF-8", "de"},                       // LANG alone
        {"", "", "", "fr_FR.UTF-8", "de_DE.UTF-8", "fr"},            // LC_MESSAGES over LANG
        {"", "", "es_ES.UTF-8", "fr_FR.UTF-8", "de_DE.UTF-8", "es"}, // LC_ALL over both
        {"", "fr:de", "", "", "de_DE.UTF-8", "fr"},                  // LANGUAGE over the locale
        {"", "pt_BR:es", "", "", "de_DE.UTF-8", "es"},               // its first one we have
        {"", "pt_BR", "", "", "de_DE.UTF-8", "de"},                  // none we have: the locale
        {"", "de", "", "", "C", "en"},                               // C locale ignores LANGUAGE
        {"", "de", "C.UTF-8", "", "fr_FR", "de"},                    // C.UTF-8 is no C locale
        {"", "", "C.UTF-8", "", "fr_FR", "en"},                      // and names no language
        {"", "de", "", "", "", "en"},                                // as does no locale at all
        {"", "", "POSIX", "", "", "en"},                             //
        {"", "", "", "", "it_IT.UTF-8", "en"},                       // a locale we lack
        {"", "", "", "", "de_AT.ISO-8859-15@euro", "de"},            // codeset and modifier
        {"fr", "es", "es_ES", "", "de_DE", "fr"},                    // --lang over everything
        {"ES", "", "", "", "de_DE", "es"},                           // in any case
        {"en", "", "", "", "de_DE", "en"},                           // English asked for
        {"xx", "", "", "", "de_DE", "de"},                           // unknown ask: the locale
    };
    for (const auto& c : cases) {
        // Unset and empty look the same here: both come back as an empty array.
        const auto env = [&](const char* name) -> QByteArray {
            const std::string n = name;
            return n == "LANGUAGE"      ? c.language
                   : n == "LC_ALL"      ? c.lcAll
                   : n == "LC_MESSAGES" ? c.lcMessages
                   : n == "LANG"        ? c.lang
                                        : "";
        };
        EXPECT_EQ(ChooseLanguage(c.asked, env), c.chosen)
            << c.asked << " | " << c.language << " | " << c.lcAll << " | " << c.lcMessages << " | "
            << c.lang;
    }
}

TEST(Language, EachTranslatedLanguageLoadsFromTheResourcesAndEnglishNeedsNone) {
    EXPECT_EQ(ProgramTranslator("en"), nullptr);
    EXPECT_EQ(ProgramTranslator("it"), nullptr);
    // A language put on the list without its translation in the resources fails here.
    for (const QString& language : Languages()) {
        if (language != "en") {
            EXPECT_NE(ProgramTranslator(language), nullptr) << language.toStdString();
        }
    }
}

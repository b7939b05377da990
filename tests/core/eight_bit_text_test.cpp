/*
 * Checks how 8-bit text becomes UTF-8 or code points. Recognition comes first, since
 * displayableUtf8 keeps a text that is well-formed UTF-8 and reads any other as Windows-1252. The
 * conversions are compared byte by byte, with all bytes above 7F written as escapes so that the
 * encoding of the source does not matter.
 */
#include "core/eight_bit_text.h"

#include <gtest/gtest.h>

#include "core/messages.h"
#include "tests/support/test_support.h"

namespace {

struct Utf8Case {
    const char* name;
    const char* text;
    bool valid;
};

class Utf8Recognition : public testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8Recognition, TellsWellFormedUtf8) {
    EXPECT_EQ(isValidUtf8(GetParam().text), GetParam().valid);
}

// The refused rows sit at the edges of the encoding: C0 AF would spell U+002F in two bytes, ED A0
// 80 is U+D800, and F4 90 80 80 is U+110000, one past the last code point.
INSTANTIATE_TEST_SUITE_P(
    Texts, Utf8Recognition,
    testing::Values(Utf8Case{"Empty", "", true}, Utf8Case{"PlainAscii", "plain ascii", true},
                    Utf8Case{"TwoByteCharacter", "caf\xC3\xA9", true},
                    Utf8Case{"TheEuroSign", "\xE2\x82\xAC", true},
                    Utf8Case{"BeyondTheBasicPlane", "\xF0\x9F\x98\x80", true},
                    Utf8Case{"AWindows1252AccentOnItsOwn", "\xB4", false},
                    Utf8Case{"Latin1EAcute", "caf\xE9", false}, Utf8Case{"CutShort", "\xC3", false},
                    Utf8Case{"OverlongSlash", "\xC0\xAF", false},
                    Utf8Case{"OverlongSlashInThreeBytes", "\xE0\x80\xAF", false},
                    Utf8Case{"ASurrogate", "\xED\xA0\x80", false},
                    Utf8Case{"PastU10FFFF", "\xF4\x90\x80\x80", false},
                    Utf8Case{"CutShortBeforeTheZero", "\xE2\x82", false}),
    CaseName());

TEST(EightBitText, ReadsWindows1252) {
    EXPECT_EQ(windows1252ToUtf8(msg::kUnknownVertexCount.text),
              "can\xC2\xB4t load section with unknown vertex count");
    // Byte 81 has no character in Windows-1252 and passes through as U+0081; 80 becomes U+20AC.
    EXPECT_EQ(windows1252ToUtf8("\x80\x81\x9F\xE9\xFF"),
              "\xE2\x82\xAC\xC2\x81\xC5\xB8\xC3\xA9\xC3\xBF");
    EXPECT_EQ(windows1252ToUtf8(nullptr), "");
}

TEST(EightBitText, DecodesUtf8IntoCodePoints) {
    EXPECT_EQ(utf8CodePoints("B\xC3\xA4r \xE2\x82\xAC\xF0\x9F\x98\x80"),
              U"B\u00E4r \u20AC\U0001F600");
    // Each byte that starts nothing well-formed stands for one replacement character, and
    // what follows it is read afresh.
    EXPECT_EQ(utf8CodePoints("a\xFF\xC3"
                             "b\xE2\x82"),
              U"a\uFFFD\uFFFDb\uFFFD\uFFFD");
    // The length is given because a plain literal would already end at its inner zero.
    EXPECT_EQ(utf8CodePoints(std::string("x\0y", 3)), U"x") << "up to the first zero";
}

TEST(EightBitText, KeepsUtf8AndFallsBackOtherwise) {
    // The choice is made for the whole text.
    EXPECT_EQ(displayableUtf8("/models/caf\xC3\xA9.mdl"), "/models/caf\xC3\xA9.mdl");
    EXPECT_EQ(displayableUtf8("caf\xE9"), "caf\xC3\xA9");
}

}  // namespace

#include "core/eight_bit_text.h"

#include <gtest/gtest.h>

#include "core/messages.h"

namespace {

TEST(EightBitText, RecognisesWellFormedUtf8) {
    struct Case {
        const char* text;
        bool valid;
    };
    const Case cases[] = {
        {"", true},
        {"plain ascii", true},
        {"caf\xC3\xA9", true},
        {"\xE2\x82\xAC", true},       // the euro sign
        {"\xF0\x9F\x98\x80", true},   // beyond the basic plane
        {"\xB4", false},              // a Windows-1252 accent on its own
        {"caf\xE9", false},           // Latin-1 e acute
        {"\xC3", false},              // cut short
        {"\xC0\xAF", false},          // overlong "/"
        {"\xE0\x80\xAF", false},      // overlong "/" in three bytes
        {"\xED\xA0\x80", false},      // a surrogate
        {"\xF4\x90\x80\x80", false},  // past U+10FFFF
        {"\xE2\x82", false},          // cut short before the zero
    };
    for (const Case& c : cases) {
        EXPECT_EQ(isValidUtf8(c.text), c.valid) << c.text;
    }
}

TEST(EightBitText, ReadsWindows1252) {
    EXPECT_EQ(windows1252ToUtf8(msg::kUnknownVertexCount.text),
              "can\xC2\xB4t load section with unknown vertex count");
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
    EXPECT_EQ(utf8CodePoints(std::string("x\0y", 3)), U"x") << "up to the first zero";
}

TEST(EightBitText, KeepsUtf8AndFallsBackOtherwise) {
    EXPECT_EQ(displayableUtf8("/models/caf\xC3\xA9.mdl"), "/models/caf\xC3\xA9.mdl");
    EXPECT_EQ(displayableUtf8("caf\xE9"), "caf\xC3\xA9");
}

}  // namespace

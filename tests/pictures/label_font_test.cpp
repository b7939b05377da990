// The texts of a contact sheet: names cut to a tile's width, messages broken into lines, and
// the label a file gets.
#include "pictures/label_font.h"

#include <gtest/gtest.h>

#include "pictures/contact_sheet.h"
#include "tests/support/test_support.h"

namespace {

const std::u32string kEllipsis = U"\u2026";

class LabelFontTest : public testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(font.available()) << "the tests need a sans-serif font"; }
    LabelFont font{16};
};

TEST_F(LabelFontTest, CutsTheMiddleOfWhatIsTooWide) {
    const std::u32string name = U"character_model_with_a_long_name_07.dff";
    const uint32_t whole = font.width(name);
    EXPECT_EQ(font.fitted(name, whole), name);
    for (const uint32_t room : {whole - 1, whole / 2, whole / 5}) {
        SCOPED_TRACE(room);
        const std::u32string cut = font.fitted(name, room);
        EXPECT_LE(font.width(cut), room);
        const size_t ellipsis = cut.find(kEllipsis);
        ASSERT_NE(ellipsis, std::u32string::npos);
        // Both ends stay, and they are as long as each other give or take a character.
        const std::u32string head = cut.substr(0, ellipsis);
        const std::u32string tail = cut.substr(ellipsis + 1);
        EXPECT_EQ(name.compare(0, head.size(), head), 0);
        EXPECT_EQ(name.compare(name.size() - tail.size(), tail.size(), tail), 0);
        EXPECT_LE(head.size() - tail.size(), 1u);
        EXPECT_GT(font.width(font.fitted(name, room + 20)), font.width(cut)) << "as much as fits";
    }
    EXPECT_EQ(font.fitted(name, 1), U"") << "not even the ellipsis fits";
}

TEST_F(LabelFontTest, BreaksTextIntoLinesAtSpaces) {
    const std::u32string text = U"failed to open file models/missing.dff for binary reading";
    // Room for the longest word and a little more.
    const uint32_t room = font.width(U"models/missing.dff") + 4;
    const std::vector<std::u32string> lines = font.wrapped(text, room, 10);
    std::u32string joined;
    for (const std::u32string& line : lines) {
        EXPECT_LE(font.width(line), room);
        joined += (joined.empty() ? U"" : U" ") + line;
    }
    EXPECT_GE(lines.size(), 3u);
    EXPECT_EQ(joined, text) << "every word, in order, split only at spaces";

    // A word wider than a line is split inside; text beyond the last line ends in an ellipsis.
    const std::vector<std::u32string> narrow =
        font.wrapped(U"abcdefghijklmnop qrs", font.width(U"abcde"), 2);
    ASSERT_EQ(narrow.size(), 2u);
    EXPECT_EQ(narrow[0], U"abcde");
    EXPECT_EQ(narrow[1].back(), kEllipsis.front());
    EXPECT_LE(font.width(narrow[1]), font.width(U"abcde"));
    EXPECT_TRUE(font.wrapped(text, room, 0).empty());
}

TEST_F(LabelFontTest, DrawsInsideTheImageOnly) {
    RgbaImage image(40, 20, {255, 255, 255, 255});
    font.draw(image, -5, -3, U"Wg", {0, 0, 0, 255});
    font.draw(image, 30, 12, U"Wg", {0, 0, 0, 255});
    size_t inked = 0;
    for (uint32_t y = 0; y < image.height; ++y) {
        for (uint32_t x = 0; x < image.width; ++x) {
            inked += image.at(x, y).red < 128;
        }
    }
    EXPECT_GT(inked, 10u);
}

TEST(SheetLabel, IsTheFileNameAsAPictureShowsIt) {
    struct Case {
        std::string path;
        uint32_t clump;
        uint32_t clumps;
        std::string label;
    };
    for (const Case& c :
         {Case{"models/cars/taxi.dff", 0, 1, "taxi.dff"}, Case{"taxi.dff", 1, 3, "taxi.dff #2"},
          Case{"dir/B\xE4r.dff", 0, 1, "B\xC3\xA4r.dff"},  // Windows-1252
          Case{"dir/B\xC3\xA4r.dff", 0, 1, "B\xC3\xA4r.dff"},
          Case{"bell\x07.dff", 0, 1, "bell\\x07.dff"}}) {
        EXPECT_EQ(sheetLabel(c.path, c.clump, c.clumps), c.label) << c.path;
    }
}

}  // namespace

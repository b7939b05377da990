// The texts of a contact sheet: names cut to a tile's width, messages broken into lines, and
// the label a file gets.
#include "pictures/label_font.h"

#include <gtest/gtest.h>

#include "core/file_paths.h"
#include "pictures/contact_sheet.h"
#include "tests/support/test_support.h"

namespace {

const std::u32string kEllipsis = U"\u2026";

class LabelFontTest : public testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(font.available()) << "the tests need a sans-serif font"; }
    LabelFont font{16};
};

const std::u32string kLongName = U"character_model_with_a_long_name_07.dff";

TEST_F(LabelFontTest, KeepsWhatFitsWhole) {
    EXPECT_EQ(font.fitted(kLongName, font.width(kLongName)), kLongName);
    EXPECT_EQ(font.fitted(kLongName, 1), U"") << "not even the ellipsis fits";
}

struct RoomCase {
    const char* name;
    uint32_t (*room)(uint32_t whole);  // of the name's whole width
};

class FittedName : public LabelFontTest, public testing::WithParamInterface<RoomCase> {};

TEST_P(FittedName, CutsTheMiddleOfWhatIsTooWide) {
    const uint32_t room = GetParam().room(font.width(kLongName));
    const std::u32string cut = font.fitted(kLongName, room);
    EXPECT_LE(font.width(cut), room);
    const size_t ellipsis = cut.find(kEllipsis);
    ASSERT_NE(ellipsis, std::u32string::npos);
    // Both ends stay, and they are as long as each other give or take a character.
    const std::u32string head = cut.substr(0, ellipsis);
    const std::u32string tail = cut.substr(ellipsis + 1);
    EXPECT_EQ(kLongName.compare(0, head.size(), head), 0);
    EXPECT_EQ(kLongName.compare(kLongName.size() - tail.size(), tail.size(), tail), 0);
    EXPECT_LE(head.size() - tail.size(), 1u);
    EXPECT_GT(font.width(font.fitted(kLongName, room + 20)), font.width(cut)) << "as much as fits";
}

INSTANTIATE_TEST_SUITE_P(
    Rooms, FittedName,
    testing::Values(RoomCase{"OnePixelShort", [](uint32_t whole) { return whole - 1; }},
                    RoomCase{"Half", [](uint32_t whole) { return whole / 2; }},
                    RoomCase{"AFifth", [](uint32_t whole) { return whole / 5; }}),
    CaseName());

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

// Where a line of text goes in an image of 40 x 20 pixels, and which of its edges it crosses.
struct PlacementCase {
    const char* name;
    int32_t left;
    int32_t top;
    bool crossesLeft, crossesTop, crossesRight, crossesBottom;
};

class LabelPlacement : public LabelFontTest, public testing::WithParamInterface<PlacementCase> {
  protected:
    static constexpr ColorRGBA kPaper{255, 255, 255, 255};
    static constexpr ColorRGBA kInk{0, 0, 0, 255};
    static bool inked(ColorRGBA c) { return c.red < 128; }
};

// What falls inside the image is exactly what the same text, drawn whole in an image with a
// margin all round, puts on the same pixels; what falls outside is left out, and does not
// come back on another row or at the other side.
TEST_P(LabelPlacement, DrawsWhatFallsInsideTheImageAndNothingElse) {
    const PlacementCase& row = GetParam();
    constexpr uint32_t kWidth = 40, kHeight = 20, kMargin = 40;
    RgbaImage whole(kWidth + 2 * kMargin, kHeight + 2 * kMargin, kPaper);
    font.draw(whole, row.left + static_cast<int32_t>(kMargin),
              row.top + static_cast<int32_t>(kMargin), U"Wg", kInk);
    RgbaImage clipped(kWidth, kHeight, kPaper);
    font.draw(clipped, row.left, row.top, U"Wg", kInk);

    for (uint32_t x = 0; x < whole.width; ++x) {
        ASSERT_FALSE(inked(whole.at(x, 0)) || inked(whole.at(x, whole.height - 1)))
            << "the margin holds the whole text";
    }
    size_t differences = 0;
    for (uint32_t y = 0; y < kHeight; ++y) {
        for (uint32_t x = 0; x < kWidth; ++x) {
            const ColorRGBA a = clipped.at(x, y);
            const ColorRGBA b = whole.at(x + kMargin, y + kMargin);
            differences +=
                a.red != b.red || a.green != b.green || a.blue != b.blue || a.alpha != b.alpha;
        }
    }
    EXPECT_EQ(differences, 0u);

    // The border pixels: the text is cut where it crosses an edge, and only there.
    const auto columnInked = [&](uint32_t x) {
        size_t ink = 0;
        for (uint32_t y = 0; y < kHeight; ++y) {
            ink += inked(clipped.at(x, y));
        }
        return ink > 0;
    };
    const auto rowInked = [&](uint32_t y) {
        size_t ink = 0;
        for (uint32_t x = 0; x < kWidth; ++x) {
            ink += inked(clipped.at(x, y));
        }
        return ink > 0;
    };
    EXPECT_EQ(columnInked(0), row.crossesLeft);
    EXPECT_EQ(rowInked(0), row.crossesTop);
    EXPECT_EQ(columnInked(kWidth - 1), row.crossesRight);
    EXPECT_EQ(rowInked(kHeight - 1), row.crossesBottom);
}

INSTANTIATE_TEST_SUITE_P(
    Places, LabelPlacement,
    testing::Values(PlacementCase{"Inside", 4, 0, false, false, false, false},
                    PlacementCase{"AcrossTheTopLeftCorner", -6, -8, true, true, false, false},
                    PlacementCase{"AcrossTheBottomRightCorner", 30, 10, false, false, true, true},
                    PlacementCase{"WhollyLeftOfTheImage", -60, 0, false, false, false, false},
                    PlacementCase{"WhollyBelowTheImage", 4, 30, false, false, false, false}),
    CaseName());

struct SheetLabelCase {
    const char* name;
    std::string path;
    uint32_t clump;
    uint32_t clumps;
    std::string label;
};

class SheetLabel : public testing::TestWithParam<SheetLabelCase> {};

TEST_P(SheetLabel, IsTheFileNameAsAPictureShowsIt) {
    const SheetLabelCase& row = GetParam();
    EXPECT_EQ(sheetLabel(sheetNames({row.path}).front(), row.clump, row.clumps), row.label);
}

// Files of one name in several folders are told apart by the folders below the one they
// share; the other names stay as they are.
TEST(SheetNames, NameTheFoldersBelowTheSharedOneWhereNamesMeet) {
    const std::string s(1, kPathSeparator);
    EXPECT_EQ(
        sheetNames({"game/cars/taxi.dff", "game/vans/taxi.dff", "game/cars/bus.dff"}),
        (std::vector<std::string>{"cars" + s + "taxi.dff", "vans" + s + "taxi.dff", "bus.dff"}));
    EXPECT_EQ(sheetNames({"a/one/deep/.dff", "a/two/deep/.dff", "a/.dff"}),
              (std::vector<std::string>{"one" + s + "deep" + s + ".dff",
                                        "two" + s + "deep" + s + ".dff", ".dff"}))
        << "every folder below the shared one, and none for a file in it";
    EXPECT_EQ(sheetNames({"x.dff", "x.dff"}), (std::vector<std::string>{"x.dff", "x.dff"}))
        << "one file twice reads alike, as it is alike";
    EXPECT_EQ(sheetNames({"B\xE4r/x.dff", "b/x.dff"}),
              (std::vector<std::string>{"B\xC3\xA4r" + s + "x.dff", "b" + s + "x.dff"}))
        << "folders shown as the name is";
}

INSTANTIATE_TEST_SUITE_P(
    Files, SheetLabel,
    testing::Values(SheetLabelCase{"OneClump", "models/cars/taxi.dff", 0, 1, "taxi.dff"},
                    SheetLabelCase{"TheSecondOfSeveralClumps", "taxi.dff", 1, 3, "taxi.dff #2"},
                    SheetLabelCase{"Windows1252", "dir/B\xE4r.dff", 0, 1, "B\xC3\xA4r.dff"},
                    SheetLabelCase{"Utf8", "dir/B\xC3\xA4r.dff", 0, 1, "B\xC3\xA4r.dff"},
                    SheetLabelCase{"AControlCharacter", "bell\x07.dff", 0, 1, "bell\\x07.dff"}),
    CaseName());

}  // namespace

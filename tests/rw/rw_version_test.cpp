#include "rw/rw_version.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>

namespace {

struct VersionCase {
    const char* text;
    uint32_t library;
    uint32_t stamp;
};

void PrintTo(const VersionCase& row, std::ostream* out) {
    *out << row.text;
}

class Versions : public testing::TestWithParam<VersionCase> {};

TEST_P(Versions, ParseToTheReleaseAndPackAsRenderWareDoes) {
    const VersionCase& row = GetParam();
    const std::optional<RwVersion> version = RwVersion::parse(row.text);
    ASSERT_TRUE(version);
    EXPECT_EQ(version->library(), row.library);
    EXPECT_EQ(version->stamp(), row.stamp);
    EXPECT_EQ(version->text(), row.text);
    EXPECT_EQ(RwVersion::ofStamp(row.stamp).library(), row.library) << "and back";
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Accepted, Versions, testing::Values(
    VersionCase{"3.1.0.1", 0x31001, 0x0401FFFF},  // the first packed release
    VersionCase{"3.3.0.2", 0x33002, 0x0C02FFFF},
    VersionCase{"3.4.0.3", 0x34003, 0x1003FFFF},
    VersionCase{"3.5.0.0", 0x35000, 0x1400FFFF},
    VersionCase{"3.6.0.3", 0x36003, 0x1803FFFF},
    VersionCase{"3.5.15.63", 0x35F3F, 0x17FFFFFF},  // every bit of Y and of the six of Z
    VersionCase{"3.7.0.2", 0x37002, 0x1C02FFFF}));  // the last release
// clang-format on

TEST(Version, RefusesWhatIsNoReleaseItCanStamp) {
    for (const char* text :
         {"",         "3",        "3.6",        "3.6.0",           "3.6.0.3.1", "3.6.0.3 ",
          " 3.6.0.3", "3.6.0.x",  "3..0.3",     "3.6.0.",          "+3.6.0.3",  "3.6.0.-3",
          "3.1.0.0",  "3.0.4.0",  "3.7.0.3",    "3.8.0.0",         "4.0.0.0",   "2.6.0.3",
          "3.6.16.0", "3.6.0.64", "3.6.0.0003", "3.6.0.4294967299"}) {
        EXPECT_FALSE(RwVersion::parse(text)) << '"' << text << '"';
    }
    EXPECT_TRUE(RwVersion::parse("3.6.0.003")) << "leading zeros are the same number";
}

TEST(Version, KeepsAReadStampAsItIs) {
    EXPECT_EQ(RwVersion().stamp(), 0x1803FFFFu) << "the default, 3.6.0.3";
    // The unpacked form of the releases up to 3.1.0.0, and a packed stamp of another build.
    EXPECT_EQ(RwVersion::ofStamp(0x310).library(), 0x31000u);
    EXPECT_EQ(RwVersion::ofStamp(0x310).text(), "3.1.0.0");
    EXPECT_EQ(RwVersion::of(0x31000).stamp(), 0x310u);
    EXPECT_EQ(RwVersion::ofStamp(0x1803012C).library(), 0x36003u);
    EXPECT_EQ(RwVersion::ofStamp(0x1803012C).stamp(), 0x1803012Cu);
    EXPECT_NE(RwVersion::ofStamp(0x1803012C), RwVersion()) << "another build is another stamp";
}

}  // namespace

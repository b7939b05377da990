#include "app/display_text.h"

#include <gtest/gtest.h>

namespace {

TEST(DisplayText, ShowsEveryMessageReadably) {
    EXPECT_EQ(displayText(""), "");
    EXPECT_EQ(displayText("seek failed"), "seek failed");
    // The accent of the Windows Western code page is no UTF-8: it falls back to that page.
    EXPECT_EQ(displayText("can\xB4t load section with unknown vertex count"),
              wxString::FromUTF8("can\xC2\xB4t load section with unknown vertex count"));
    EXPECT_EQ(displayText("/models/caf\xC3\xA9.mdl"),
              wxString::FromUTF8("/models/caf\xC3\xA9.mdl"));
    EXPECT_EQ(fileSystemPath(wxString::FromUTF8("/tmp/R&D/caf\xC3\xA9.mdl")),
              "/tmp/R&D/caf\xC3\xA9.mdl");
    EXPECT_EQ(fileSystemPath(wxString()), "");
}

}  // namespace

/*
 * Loads icons by resource name: a known name gives a valid 32 by 32 icon, others an invalid one.
 */
#include "app/icon_resources.h"

#include <gtest/gtest.h>

namespace {

TEST(IconResources, TheWindowIconExists) {
    wxIcon icon = loadIconResource("aaaa");
    ASSERT_TRUE(icon.IsOk());
    EXPECT_EQ(icon.GetWidth(), 32);
    EXPECT_EQ(icon.GetHeight(), 32);
}

TEST(IconResources, AnUnknownNameGivesNoIcon) {
    EXPECT_FALSE(loadIconResource("aaab").IsOk());
    EXPECT_FALSE(loadIconResource("").IsOk());
}

}  // namespace

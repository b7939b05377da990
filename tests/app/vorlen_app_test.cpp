#include "app/vorlen_app.h"

#include <gtest/gtest.h>
#include <wx/image.h>

#include <memory>

#include "app/vorlen_frame.h"

namespace {

TEST(vorlenApp, OnInitShowsTheMainWindowWithItsIcon) {
    wxApp& app = *wxTheApp;
    ASSERT_NE(dynamic_cast<vorlenApp*>(&app), nullptr);
    ASSERT_TRUE(app.OnInit());

    std::unique_ptr<vorlenFrame> frame(dynamic_cast<vorlenFrame*>(app.GetTopWindow()));
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->GetParent(), nullptr);
    EXPECT_TRUE(frame->IsShown());
    EXPECT_TRUE(frame->GetIcon().IsOk());
    // Only the BMP handler is there before all image handlers are registered. (The Windows
    // build of the toolkit has no PNG library, and so no PNG handler to register.)
#if wxUSE_LIBPNG
    EXPECT_NE(wxImage::FindHandler(wxBITMAP_TYPE_PNG), nullptr);
#endif
    EXPECT_NE(wxImage::FindHandler(wxBITMAP_TYPE_ICO), nullptr);
}

}  // namespace

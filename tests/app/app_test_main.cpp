// Starts the toolkit without running its event loop: the tests create windows and send
// them events directly, so that every handler runs on the test's own stack.
#include <gtest/gtest.h>
#include <wx/init.h>

#include <cstdio>

#include "app/vorlen_app.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    // Test discovery lists the cases at build or test time, maybe with no display at all.
    if (GTEST_FLAG_GET(list_tests)) {
        return RUN_ALL_TESTS();
    }
    // The application object the program would have, but its OnInit runs only when a test
    // calls it.
    wxApp::SetInstance(new vorlenApp);
    if (!wxEntryStart(argc, argv)) {
        std::fprintf(stderr, "app_tests: cannot start the toolkit (is there a display?)\n");
        return 1;
    }
    int result = RUN_ALL_TESTS();
    wxEntryCleanup();
    return result;
}

/*
 * Builds the main window and shows it before events run.
 */
#include "app/vorlen_app.h"

#include <wx/image.h>

#include "app/icon_resources.h"
#include "app/vorlen_frame.h"

bool vorlenApp::OnInit() {
    wxInitAllImageHandlers();
    // Not deleted here: wxWidgets destroys a frame once it is closed.
    vorlenFrame* frame = new vorlenFrame(nullptr, wxID_ANY);
    frame->SetIcon(loadIconResource("aaaa"));
    frame->Show();
    SetTopWindow(frame);
    return true;
}

// The application object: opens the main window at start-up. The program has no command
// line, no settings and no state beyond that window.
#pragma once

#include <wx/app.h>

class vorlenApp : public wxApp {
  public:
    bool OnInit() override;
};

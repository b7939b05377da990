// The program's entry point: the toolkit creates the application object, which opens the
// main window, and runs the event loop until that window is closed.
#include "app/vorlen_app.h"

wxIMPLEMENT_APP(vorlenApp);

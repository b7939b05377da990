// How the main window asks the user for a path.
//
// The window hands its own, long-lived chooser dialogs to a PathChooser. The default shows
// them modally; tests put a scripted chooser in its place, since a native chooser cannot be
// answered from a test (under the toolkit's modal test hook it confirms with an empty path).
#pragma once

#include <wx/string.h>

#include <optional>

class wxDirDialog;
class wxFileDialog;

class PathChooser {
  public:
    virtual ~PathChooser() = default;

    // Shows `dialog` modally: the full path of the chosen file, or nothing when the user
    // left the dialog any other way than by confirming it.
    virtual std::optional<wxString> chooseFile(wxFileDialog& dialog);
    // Shows `dialog` modally: the chosen directory, or nothing when the user did not
    // confirm it.
    virtual std::optional<wxString> chooseDirectory(wxDirDialog& dialog);
};

/*
 * Turns the outcome of a caller-owned modal dialog into an optional path.
 */
#include "app/path_chooser.h"

#include <wx/dirdlg.h>
#include <wx/filedlg.h>

std::optional<wxString> PathChooser::chooseFile(wxFileDialog& dialog) {
    // Cancelling gives nullopt, not an empty string, so the window keeps its fields and state.
    if (dialog.ShowModal() != wxID_OK) {
        return std::nullopt;
    }
    return dialog.GetPath();
}

std::optional<wxString> PathChooser::chooseDirectory(wxDirDialog& dialog) {
    if (dialog.ShowModal() != wxID_OK) {
        return std::nullopt;
    }
    return dialog.GetPath();
}

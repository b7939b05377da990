// The main window: two read-only path fields and the buttons "new", "input file",
// "output directory" and "extract".
//
// The chosen paths live only as the texts of the two fields, and the buttons are enabled so
// that the user can only pick the input file, then the output directory, then extract:
//
//   state          "input file"  "new"  "output directory"  "extract"
//   Empty          on            -      -                   -
//   Input chosen   -             on     on                  -
//   Ready          -             on     on                  on
//
// Every control has a fixed place and the window cannot be resized.
#pragma once

#include <wx/frame.h>

#include <memory>

#include "app/path_chooser.h"

class wxButton;
class wxDirDialog;
class wxFileDialog;
class wxTextCtrl;

class vorlenFrame : public wxFrame {
  public:
    // The ids of the six controls, allocated once at program start in this order; the
    // controls also carry them as their window names.
    static const wxWindowID ID_TEXTCTRL1;  // input file path field
    static const wxWindowID ID_TEXTCTRL2;  // output directory path field
    static const wxWindowID ID_BUTTON1;    // "new"
    static const wxWindowID ID_BUTTON2;    // "input file"
    static const wxWindowID ID_BUTTON3;    // "output directory"
    static const wxWindowID ID_BUTTON4;    // "extract"

    // Opens in the Empty state. `chooser` is how the window asks for the two paths; the
    // default shows the window's choosers modally.
    explicit vorlenFrame(wxWindow* parent, wxWindowID id = wxID_ANY,
                         std::unique_ptr<PathChooser> chooser = std::make_unique<PathChooser>());
    ~vorlenFrame() override;

  private:
    enum class State { kEmpty, kInputChosen, kReady };

    void OnNewButton(wxCommandEvent& event);
    void OnInputFileButton(wxCommandEvent& event);
    void OnOutputDirectoryButton(wxCommandEvent& event);
    void OnExtractButton(wxCommandEvent& event);

    // Clears both fields and returns to the Empty state, as at start.
    void reset();
    void enableButtonsFor(State state);
    void fitFontToLayout();
    // The message box of a failed run, captioned "extraction failed".
    static void showFailure(const wxString& message);

    // Child windows, destroyed with the window.
    wxTextCtrl* inputField;
    wxTextCtrl* outputField;
    wxButton* newButton;
    wxButton* inputFileButton;
    wxButton* outputDirectoryButton;
    wxButton* extractButton;
    // Created once and reused, so that a chooser opens where the user left it last time.
    // Owned here: wxGTK's native choosers are not entered among their parent's children, so
    // the window would not destroy them. Elsewhere they leave the children list when
    // destroyed, which happens here before the window destroys its children.
    std::unique_ptr<wxFileDialog> fileDialog;
    std::unique_ptr<wxDirDialog> directoryDialog;

    std::unique_ptr<PathChooser> pathChooser;
};

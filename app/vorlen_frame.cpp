#include "app/vorlen_frame.h"

#include <wx/button.h>
#include <wx/dirdlg.h>
#include <wx/filedlg.h>
#include <wx/msgdlg.h>
#include <wx/textctrl.h>

#include <string>
#include <utility>

#include "app/display_text.h"
#include "convert/extraction.h"
#include "core/messages.h"

const wxWindowID vorlenFrame::ID_TEXTCTRL1 = wxNewId();
const wxWindowID vorlenFrame::ID_TEXTCTRL2 = wxNewId();
const wxWindowID vorlenFrame::ID_BUTTON1 = wxNewId();
const wxWindowID vorlenFrame::ID_BUTTON2 = wxNewId();
const wxWindowID vorlenFrame::ID_BUTTON3 = wxNewId();
const wxWindowID vorlenFrame::ID_BUTTON4 = wxNewId();

vorlenFrame::vorlenFrame(wxWindow* parent, wxWindowID id, std::unique_ptr<PathChooser> chooser)
    : pathChooser(std::move(chooser)) {
    Create(parent, id, "Quelvor mdl extractor", wxDefaultPosition, wxDefaultSize,
           wxCAPTION | wxCLOSE_BOX | wxMINIMIZE_BOX, "id");
    SetClientSize(wxSize(640, 151));
    fitFontToLayout();

    // The fields only show the chosen paths: the user never types into them.
    inputField = new wxTextCtrl(this, ID_TEXTCTRL1, wxEmptyString, wxPoint(24, 16), wxSize(480, 21),
                                0, wxDefaultValidator, "ID_TEXTCTRL1");
    inputField->Disable();
    outputField = new wxTextCtrl(this, ID_TEXTCTRL2, wxEmptyString, wxPoint(24, 56),
                                 wxSize(480, 21), 0, wxDefaultValidator, "ID_TEXTCTRL2");
    outputField->Disable();
    newButton = new wxButton(this, ID_BUTTON1, "new", wxPoint(24, 96), wxDefaultSize, 0,
                             wxDefaultValidator, "ID_BUTTON1");
    inputFileButton = new wxButton(this, ID_BUTTON2, "input file", wxPoint(520, 16), wxSize(96, 23),
                                   0, wxDefaultValidator, "ID_BUTTON2");
    outputDirectoryButton = new wxButton(this, ID_BUTTON3, "output directory", wxPoint(520, 56),
                                         wxDefaultSize, 0, wxDefaultValidator, "ID_BUTTON3");
    extractButton = new wxButton(this, ID_BUTTON4, "extract", wxPoint(112, 96), wxDefaultSize, 0,
                                 wxDefaultValidator, "ID_BUTTON4");
    enableButtonsFor(State::kEmpty);

    // Shown as "*.mdl"; the patterns name both cases, as GTK matches them case-sensitively.
    fileDialog = std::make_unique<wxFileDialog>(this, "Select file", wxEmptyString, wxEmptyString,
                                                "*.mdl|*.mdl;*.MDL", wxFD_OPEN, wxDefaultPosition,
                                                wxDefaultSize, "wxFileDialog");
    directoryDialog =
        std::make_unique<wxDirDialog>(this, "Select directory", wxEmptyString, wxDD_DEFAULT_STYLE,
                                      wxDefaultPosition, wxDefaultSize, "wxDirDialog");
    // wxGTK's native choosers replace the name they are given with one of their own.
    fileDialog->SetName("wxFileDialog");
    directoryDialog->SetName("wxDirDialog");

    Bind(wxEVT_COMMAND_BUTTON_CLICKED, &vorlenFrame::OnNewButton, this, ID_BUTTON1);
    Bind(wxEVT_COMMAND_BUTTON_CLICKED, &vorlenFrame::OnInputFileButton, this, ID_BUTTON2);
    Bind(wxEVT_COMMAND_BUTTON_CLICKED, &vorlenFrame::OnOutputDirectoryButton, this, ID_BUTTON3);
    Bind(wxEVT_COMMAND_BUTTON_CLICKED, &vorlenFrame::OnExtractButton, this, ID_BUTTON4);
}

vorlenFrame::~vorlenFrame() = default;

void vorlenFrame::OnNewButton(wxCommandEvent& /*event*/) {
    reset();
}

void vorlenFrame::OnInputFileButton(wxCommandEvent& /*event*/) {
    if (std::optional<wxString> path = pathChooser->chooseFile(*fileDialog)) {
        inputField->ChangeValue(*path);
        enableButtonsFor(State::kInputChosen);
    }
}

void vorlenFrame::OnOutputDirectoryButton(wxCommandEvent& /*event*/) {
    // Stays enabled in Ready, so a second choice simply replaces the first.
    if (std::optional<wxString> directory = pathChooser->chooseDirectory(*directoryDialog)) {
        outputField->ChangeValue(*directory);
        enableButtonsFor(State::kReady);
    }
}

void vorlenFrame::OnExtractButton(wxCommandEvent& /*event*/) {
    // The whole run happens here, on the GUI thread: the window waits until it is over.
    try {
        const std::string input = fileSystemPath(inputField->GetValue());
        const std::string output = fileSystemPath(outputField->GetValue());
        extractModels(input.c_str(), output.c_str());
    } catch (const RsString& message) {
        showFailure(displayText(message.text()));
    } catch (...) {
        showFailure(displayText(msg::kUnexpectedError.text));
    }
    // Every run ends here, after success as after a reported failure: the user starts over
    // with a new input file.
    reset();
}

void vorlenFrame::showFailure(const wxString& message) {
    wxMessageBox(message, "extraction failed", wxOK | wxCENTRE, nullptr);
}

void vorlenFrame::fitFontToLayout() {
    // The positions are fixed pixels, laid out for a compact dialogue font. With a theme's
    // larger font the "output directory" button would run past the window's right edge and
    // cut its label, so the window takes a smaller font before its controls are made (they
    // inherit it). A probe button tells the theme's padding around a label.
    const wxString label = "output directory";
    const int room = GetClientSize().x - 520;
    auto* probe = new wxButton(this, wxID_ANY, label);
    int textWidth = 0;
    probe->GetTextExtent(label, &textWidth, nullptr);
    const int padding = probe->GetBestSize().x - textWidth;
    probe->Destroy();

    wxFont font = GetFont();
    for (int step = 0; step < 6 && textWidth + padding > room; ++step) {
        font = font.Scaled(0.92f);
        GetTextExtent(label, &textWidth, nullptr, nullptr, nullptr, &font);
    }
    SetFont(font);
}

void vorlenFrame::reset() {
    inputField->ChangeValue(wxEmptyString);
    outputField->ChangeValue(wxEmptyString);
    enableButtonsFor(State::kEmpty);
}

void vorlenFrame::enableButtonsFor(State state) {
    inputFileButton->Enable(state == State::kEmpty);
    newButton->Enable(state != State::kEmpty);
    outputDirectoryButton->Enable(state != State::kEmpty);
    extractButton->Enable(state == State::kReady);
}

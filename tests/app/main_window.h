// The main window under test: a fixture that opens it with a scripted path chooser, presses
// its buttons as a click does, and reads back what the user sees of its state.
#pragma once

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/dirdlg.h>
#include <wx/filedlg.h>
#include <wx/textctrl.h>

#include <deque>
#include <memory>
#include <optional>
#include <ostream>
#include <vector>

#include "app/path_chooser.h"
#include "app/vorlen_frame.h"

// Answers the window's questions for a path from a script, and notes which dialog each
// question came with and whether that dialog had been asked with before. The mark it leaves
// on a dialog tells a reused dialog from a new one that happens to get the same address.
class ScriptedChooser : public PathChooser {
  public:
    // One answer per question, in order; nullopt is a cancelled chooser.
    std::deque<std::optional<wxString>> answers;
    std::vector<const wxDialog*> askedWith;
    std::vector<bool> seenBefore;

    std::optional<wxString> chooseFile(wxFileDialog& dialog) override { return answer(dialog); }
    std::optional<wxString> chooseDirectory(wxDirDialog& dialog) override { return answer(dialog); }

  private:
    std::optional<wxString> answer(wxDialog& dialog) {
        askedWith.push_back(&dialog);
        seenBefore.push_back(dialog.GetClientData() == this);
        dialog.SetClientData(this);
        if (answers.empty()) {
            ADD_FAILURE() << "the window asked for a path the script has no answer for";
            return std::nullopt;
        }
        std::optional<wxString> next = answers.front();
        answers.pop_front();
        return next;
    }
};

enum class Button { kNew, kInputFile, kOutputDirectory, kExtract };

inline wxWindowID idOf(Button button) {
    switch (button) {
        case Button::kNew:
            return vorlenFrame::ID_BUTTON1;
        case Button::kInputFile:
            return vorlenFrame::ID_BUTTON2;
        case Button::kOutputDirectory:
            return vorlenFrame::ID_BUTTON3;
        case Button::kExtract:
            return vorlenFrame::ID_BUTTON4;
    }
    return wxID_NONE;
}

// What the user sees of the window's state.
struct View {
    wxString input;
    wxString output;
    bool inputFileOn;
    bool newOn;
    bool outputDirectoryOn;
    bool extractOn;

    bool operator==(const View& other) const {
        return input == other.input && output == other.output && inputFileOn == other.inputFileOn &&
               newOn == other.newOn && outputDirectoryOn == other.outputDirectoryOn &&
               extractOn == other.extractOn;
    }
};

inline void PrintTo(const View& view, std::ostream* out) {
    auto onOff = [](bool enabled) { return enabled ? "on" : "-"; };
    *out << "{input \"" << view.input.utf8_string() << "\", output \"" << view.output.utf8_string()
         << "\", input file " << onOff(view.inputFileOn) << ", new " << onOff(view.newOn)
         << ", output directory " << onOff(view.outputDirectoryOn) << ", extract "
         << onOff(view.extractOn) << "}";
}

// The three states of the window, with the texts of its two fields.
inline View emptyState() {
    return {"", "", true, false, false, false};
}
inline View inputChosen(const wxString& input) {
    return {input, "", false, true, true, false};
}
inline View ready(const wxString& input, const wxString& output) {
    return {input, output, false, true, true, true};
}

class MainWindow : public testing::Test {
  protected:
    MainWindow() {
        auto chooser = std::make_unique<ScriptedChooser>();
        script = chooser.get();
        frame = std::make_unique<vorlenFrame>(nullptr, wxID_ANY, std::move(chooser));
    }

    template <typename Control>
    Control* control(wxWindowID id) const {
        Control* found = dynamic_cast<Control*>(frame->FindWindow(id));
        EXPECT_NE(found, nullptr) << "no control with id " << id;
        return found;
    }
    wxTextCtrl* inputField() const { return control<wxTextCtrl>(vorlenFrame::ID_TEXTCTRL1); }
    wxTextCtrl* outputField() const { return control<wxTextCtrl>(vorlenFrame::ID_TEXTCTRL2); }

    // Presses the button the way a click does: the event starts at the button and travels
    // up to the window. A disabled button cannot be pressed, and nothing is sent.
    bool press(Button which) {
        wxButton* button = control<wxButton>(idOf(which));
        if (button == nullptr || !button->IsEnabled()) {
            return false;
        }
        wxCommandEvent click(wxEVT_COMMAND_BUTTON_CLICKED, button->GetId());
        click.SetEventObject(button);
        button->ProcessWindowEvent(click);
        return true;
    }

    View view() const {
        return {inputField()->GetValue(),
                outputField()->GetValue(),
                control<wxButton>(vorlenFrame::ID_BUTTON2)->IsEnabled(),
                control<wxButton>(vorlenFrame::ID_BUTTON1)->IsEnabled(),
                control<wxButton>(vorlenFrame::ID_BUTTON3)->IsEnabled(),
                control<wxButton>(vorlenFrame::ID_BUTTON4)->IsEnabled()};
    }

    ScriptedChooser* script;
    std::unique_ptr<vorlenFrame> frame;
};

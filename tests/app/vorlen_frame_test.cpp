#include "app/vorlen_frame.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/arrstr.h>
#include <wx/button.h>
#include <wx/dirdlg.h>
#include <wx/filedlg.h>
#include <wx/filefn.h>
#include <wx/msgdlg.h>
#include <wx/testing.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <deque>
#include <iterator>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/display_text.h"
#include "app/path_chooser.h"
#include "fixtures/model_file_builder.h"
#include "tests/support/test_support.h"

namespace {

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

enum class Button { New, InputFile, OutputDirectory, Extract };

wxWindowID idOf(Button button) {
    switch (button) {
        case Button::New:
            return vorlenFrame::ID_BUTTON1;
        case Button::InputFile:
            return vorlenFrame::ID_BUTTON2;
        case Button::OutputDirectory:
            return vorlenFrame::ID_BUTTON3;
        case Button::Extract:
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

void PrintTo(const View& view, std::ostream* out) {
    auto onOff = [](bool enabled) { return enabled ? "on" : "-"; };
    *out << "{input \"" << view.input.utf8_string() << "\", output \"" << view.output.utf8_string()
         << "\", input file " << onOff(view.inputFileOn) << ", new " << onOff(view.newOn)
         << ", output directory " << onOff(view.outputDirectoryOn) << ", extract "
         << onOff(view.extractOn) << "}";
}

// The three states of the window, with the texts of its two fields.
View emptyState() {
    return {"", "", true, false, false, false};
}
View inputChosen(const wxString& input) {
    return {input, "", false, true, true, false};
}
View ready(const wxString& input, const wxString& output) {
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

TEST_F(MainWindow, IsAFixedSizeWindowWithCaptionCloseAndMinimiseBoxes) {
    EXPECT_EQ(frame->GetTitle(), "Quelvor mdl extractor");
    EXPECT_EQ(frame->GetName(), "id");
    EXPECT_EQ(frame->GetParent(), nullptr);
    EXPECT_EQ(frame->GetWindowStyleFlag(), wxCAPTION | wxCLOSE_BOX | wxMINIMIZE_BOX);
    EXPECT_FALSE(frame->HasFlag(wxRESIZE_BORDER));
    EXPECT_FALSE(frame->HasFlag(wxMAXIMIZE_BOX));
    EXPECT_EQ(frame->GetClientSize(), wxSize(640, 151));
    EXPECT_EQ(frame->GetMenuBar(), nullptr);
    EXPECT_EQ(frame->GetStatusBar(), nullptr);
    EXPECT_EQ(frame->GetSizer(), nullptr);
}

TEST(vorlenFrame, ControlIdsAreAllocatedInOrder) {
    const wxWindowID ids[] = {vorlenFrame::ID_TEXTCTRL1, vorlenFrame::ID_TEXTCTRL2,
                              vorlenFrame::ID_BUTTON1,   vorlenFrame::ID_BUTTON2,
                              vorlenFrame::ID_BUTTON3,   vorlenFrame::ID_BUTTON4};
    for (size_t i = 1; i < std::size(ids); ++i) {
        EXPECT_EQ(ids[i], ids[i - 1] + 1) << "id " << i;
    }
}

// wxDefaultSize: the control takes the size the toolkit gives its label.
const wxSize toolkitSize(wxDefaultCoord, wxDefaultCoord);

struct ControlCase {
    const wxWindowID* id;
    const char* name;  // the window name, which is also the name of the id
    bool isButton;
    const char* label;  // the button's label or the field's initial text
    wxPoint position;   // in the window's client area
    wxSize size;
    bool enabled;
};

class MainWindowControl : public MainWindow, public testing::WithParamInterface<ControlCase> {};

TEST_P(MainWindowControl, HasItsPlaceLabelAndInitialState) {
    const ControlCase& expected = GetParam();
    wxWindow* window = wxWindow::FindWindowByName(expected.name, frame.get());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetParent(), frame.get());
    EXPECT_EQ(window->GetId(), *expected.id);
    EXPECT_EQ(window->GetPosition(), expected.position);
    EXPECT_EQ(window->IsEnabled(), expected.enabled);
    EXPECT_LE(window->GetPosition().x + window->GetSize().x, frame->GetClientSize().x)
        << "runs past the window's right edge";
    if (expected.isButton) {
        wxButton* button = dynamic_cast<wxButton*>(window);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->GetLabel(), expected.label);
        if (expected.size == toolkitSize) {
            EXPECT_EQ(button->GetSize(), button->GetBestSize());
        } else {
            EXPECT_EQ(button->GetSize(), expected.size);
        }
    } else {
        wxTextCtrl* field = dynamic_cast<wxTextCtrl*>(window);
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(field->GetValue(), expected.label);
        EXPECT_EQ(field->GetWindowStyleFlag(), 0);
        EXPECT_EQ(field->GetSize(), expected.size);
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Layout, MainWindowControl,
    testing::Values(
        //          id                          window name     button label               position   size         enabled
        ControlCase{&vorlenFrame::ID_TEXTCTRL1, "ID_TEXTCTRL1", false, "",                 {24, 16},  {480, 21},   false},
        ControlCase{&vorlenFrame::ID_TEXTCTRL2, "ID_TEXTCTRL2", false, "",                 {24, 56},  {480, 21},   false},
        ControlCase{&vorlenFrame::ID_BUTTON1,   "ID_BUTTON1",   true,  "new",              {24, 96},  toolkitSize, false},
        ControlCase{&vorlenFrame::ID_BUTTON2,   "ID_BUTTON2",   true,  "input file",       {520, 16}, {96, 23},    true},
        ControlCase{&vorlenFrame::ID_BUTTON3,   "ID_BUTTON3",   true,  "output directory", {520, 56}, toolkitSize, false},
        ControlCase{&vorlenFrame::ID_BUTTON4,   "ID_BUTTON4",   true,  "extract",          {112, 96}, toolkitSize, false}),
    CaseName());
// clang-format on

TEST_F(MainWindow, ChoosersAreCreatedOnceAndReused) {
    // Shown as the program shows it, the window is the one the choosers are modal over.
    frame->Show();
    wxTheApp->SetTopWindow(frame.get());
    script->answers = {"/models/a.mdl", std::nullopt, "/models/b.mdl", "/out", "/out2"};
    ASSERT_TRUE(press(Button::InputFile));
    ASSERT_TRUE(press(Button::New));
    ASSERT_TRUE(press(Button::InputFile));
    ASSERT_TRUE(press(Button::InputFile));
    ASSERT_TRUE(press(Button::OutputDirectory));
    ASSERT_TRUE(press(Button::OutputDirectory));

    ASSERT_EQ(script->askedWith.size(), 5u);
    auto* file = dynamic_cast<const wxFileDialog*>(script->askedWith[0]);
    auto* directory = dynamic_cast<const wxDirDialog*>(script->askedWith[3]);
    ASSERT_NE(file, nullptr);
    ASSERT_NE(directory, nullptr);
    EXPECT_EQ(script->askedWith,
              (std::vector<const wxDialog*>{file, file, file, directory, directory}));
    EXPECT_EQ(script->seenBefore, (std::vector<bool>{false, true, true, false, true}));

    EXPECT_EQ(file->GetName(), "wxFileDialog");
    EXPECT_EQ(file->GetMessage(), "Select file");
    // Shown as "*.mdl" and matching both cases, as the native chooser of the toolkit's
    // home platform does: GTK matches each pattern case-sensitively.
    EXPECT_EQ(file->GetWildcard().BeforeFirst('|'), "*.mdl");
    const wxArrayString patterns = wxSplit(file->GetWildcard().AfterFirst('|'), ';');
    auto offered = [&](const char* name) {
        return std::any_of(patterns.begin(), patterns.end(),
                           [&](const wxString& pattern) { return wxMatchWild(pattern, name); });
    };
    EXPECT_TRUE(offered("hero.mdl"));
    EXPECT_TRUE(offered("HERO.MDL"));
    EXPECT_FALSE(offered("hero.dff"));
    EXPECT_EQ(file->GetDirectory(), "");
    EXPECT_EQ(file->GetFilename(), "");
    EXPECT_EQ(file->GetWindowStyleFlag(), wxFD_OPEN);
    EXPECT_EQ(file->GetParentForModalDialog(), frame.get());

    EXPECT_EQ(directory->GetName(), "wxDirDialog");
    EXPECT_EQ(directory->GetMessage(), "Select directory");
    EXPECT_EQ(directory->GetPath(), "");
    EXPECT_EQ(directory->GetWindowStyleFlag(), wxDD_DEFAULT_STYLE);
    EXPECT_EQ(directory->GetParentForModalDialog(), frame.get());
}

// One press of a button, with the chooser's answer when the button asks for a path.
struct Step {
    Button button;
    std::optional<std::string> answer = std::nullopt;  // UTF-8
};

const std::optional<std::string> cancelled = std::nullopt;

struct TransitionCase {
    const char* name;
    std::vector<Step> steps;
    // The expected view after the last step, from the texts of the two fields (UTF-8).
    enum { Empty, InputChosen, Ready } state;
    const char* input;
    const char* output;
};

class MainWindowTransition : public MainWindow,
                             public testing::WithParamInterface<TransitionCase> {};

TEST_P(MainWindowTransition, EndsInTheExpectedState) {
    const TransitionCase& row = GetParam();
    for (size_t i = 0; i < row.steps.size(); ++i) {
        const Step& step = row.steps[i];
        if (step.button == Button::InputFile || step.button == Button::OutputDirectory) {
            script->answers.push_back(
                step.answer ? std::optional<wxString>(wxString::FromUTF8(*step.answer))
                            : std::nullopt);
        }
        if (step.button == Button::Extract) {
            // The paths of the table name no real files: the run fails and says so.
            wxTEST_DIALOG(ASSERT_TRUE(press(step.button)),
                          wxExpectModal<wxMessageDialog>(wxID_OK).Optional());
        } else {
            ASSERT_TRUE(press(step.button)) << "step " << i << ": the button is disabled";
        }
        EXPECT_FALSE(inputField()->IsEnabled()) << "step " << i;
        EXPECT_FALSE(outputField()->IsEnabled()) << "step " << i;
    }
    EXPECT_TRUE(script->answers.empty()) << "a chooser was not asked";

    wxString input = wxString::FromUTF8(row.input);
    wxString output = wxString::FromUTF8(row.output);
    switch (row.state) {
        case TransitionCase::Empty:
            EXPECT_EQ(view(), emptyState());
            break;
        case TransitionCase::InputChosen:
            EXPECT_EQ(view(), inputChosen(input));
            break;
        case TransitionCase::Ready:
            EXPECT_EQ(view(), ready(input, output));
            break;
    }
}

const char* const inputPath = "/home/modder/models/hero.mdl";
const char* const outputPath = "/home/modder/out";

INSTANTIATE_TEST_SUITE_P(
    States, MainWindowTransition,
    testing::Values(
        TransitionCase{"Start", {}, TransitionCase::Empty, "", ""},
        TransitionCase{"InputFileConfirmed",
                       {{Button::InputFile, inputPath}},
                       TransitionCase::InputChosen,
                       inputPath,
                       ""},
        TransitionCase{
            "InputFileCancelled", {{Button::InputFile, cancelled}}, TransitionCase::Empty, "", ""},
        TransitionCase{"OutputDirectoryConfirmed",
                       {{Button::InputFile, inputPath}, {Button::OutputDirectory, outputPath}},
                       TransitionCase::Ready,
                       inputPath,
                       outputPath},
        TransitionCase{"OutputDirectoryCancelled",
                       {{Button::InputFile, inputPath}, {Button::OutputDirectory, cancelled}},
                       TransitionCase::InputChosen,
                       inputPath,
                       ""},
        TransitionCase{"SecondOutputDirectoryReplacesTheFirst",
                       {{Button::InputFile, inputPath},
                        {Button::OutputDirectory, "/first"},
                        {Button::OutputDirectory, outputPath}},
                       TransitionCase::Ready,
                       inputPath,
                       outputPath},
        TransitionCase{"CancelledSecondOutputDirectoryKeepsTheFirst",
                       {{Button::InputFile, inputPath},
                        {Button::OutputDirectory, outputPath},
                        {Button::OutputDirectory, cancelled}},
                       TransitionCase::Ready,
                       inputPath,
                       outputPath},
        TransitionCase{"NewFromInputChosen",
                       {{Button::InputFile, inputPath}, {Button::New}},
                       TransitionCase::Empty,
                       "",
                       ""},
        TransitionCase{
            "NewFromReady",
            {{Button::InputFile, inputPath}, {Button::OutputDirectory, outputPath}, {Button::New}},
            TransitionCase::Empty,
            "",
            ""},
        TransitionCase{
            "InputFileAgainAfterNew",
            {{Button::InputFile, "/first.mdl"}, {Button::New}, {Button::InputFile, inputPath}},
            TransitionCase::InputChosen,
            inputPath,
            ""},
        TransitionCase{"ExtractFromReady",
                       {{Button::InputFile, inputPath},
                        {Button::OutputDirectory, outputPath},
                        {Button::Extract}},
                       TransitionCase::Empty,
                       "",
                       ""},
        // "&" marks a mnemonic in labels; in a field it is only a character.
        TransitionCase{
            "PathsWithAmpersandsAreKeptAsChosen",
            {{Button::InputFile, "/home/me/R&D/a&&b.mdl"}, {Button::OutputDirectory, "/tmp/&out&"}},
            TransitionCase::Ready,
            "/home/me/R&D/a&&b.mdl",
            "/tmp/&out&"},
        TransitionCase{"PathsWithSpacesAndAccentsAreKeptAsChosen",
                       {{Button::InputFile, "/home/j\xC3\xB6rg/my models/h\xC3\xA9ros.mdl"},
                        {Button::OutputDirectory, "/home/j\xC3\xB6rg/out put"}},
                       TransitionCase::Ready,
                       "/home/j\xC3\xB6rg/my models/h\xC3\xA9ros.mdl",
                       "/home/j\xC3\xB6rg/out put"}),
    CaseName());

// What a message box showed: the expectation below records it and dismisses the box.
struct ShownBox {
    int count = 0;
    wxString message;
    wxString caption;
    long style = 0;
};

class RecordedBox : public wxExpectModalBase<wxMessageDialog, RecordedBox> {
  public:
    explicit RecordedBox(ShownBox* record) : shown(record) {}

  protected:
    int OnInvoked(wxMessageDialog* dialog) const override {
        ++shown->count;
        shown->message = dialog->GetMessage();
        shown->caption = dialog->GetCaption();
        shown->style = dialog->GetMessageDialogStyle();
        return wxID_OK;
    }

  private:
    ShownBox* shown;
};

class Extract : public MainWindow {
  protected:
    // Chooses the two paths (UTF-8) and presses "extract"; a message box may come up.
    ShownBox extract(const std::string& input, const std::string& output) {
        script->answers = {wxString::FromUTF8(input), wxString::FromUTF8(output)};
        EXPECT_TRUE(press(Button::InputFile));
        EXPECT_TRUE(press(Button::OutputDirectory));
        ShownBox shown;
        wxTEST_DIALOG(EXPECT_TRUE(press(Button::Extract)), RecordedBox(&shown).Optional());
        EXPECT_EQ(view(), emptyState()) << "every run ends in the Empty state";
        return shown;
    }

    std::string modelFile(const std::string& name, const std::vector<std::string>& models) {
        std::vector<fixture::Model> scene;
        for (const std::string& model : models) {
            scene.push_back(fixture::singleMeshModel(fixture::triangleMesh(), model));
        }
        std::string path = dir.file(name);
        writeFile(path, fixture::buildModelFile(scene).compressed());
        return path;
    }

    TempDir dir;
};

TEST_F(Extract, WritesEveryModelAndShowsNothing) {
    std::string input = modelFile("scene.mdl", {"tree", "rock"});
    ShownBox shown = extract(input, dir.path());
    EXPECT_EQ(shown.count, 0) << shown.message.utf8_string();
    EXPECT_TRUE(fileExists(dir.file("tree.dff")));
    EXPECT_TRUE(fileExists(dir.file("rock.dff")));
}

TEST_F(Extract, AFailureShowsItsOwnMessage) {
    std::string missing = dir.file("missing.mdl");
    ShownBox shown = extract(missing, dir.path());
    EXPECT_EQ(shown.count, 1);
    EXPECT_EQ(shown.message.utf8_string(),
              "failed to open file " + missing + " for binary reading");
    EXPECT_EQ(shown.caption, "extraction failed");
    EXPECT_TRUE(shown.style & wxOK);
    EXPECT_TRUE(shown.style & wxCENTRE);

    std::string input = modelFile("lamp.mdl", {"lamp"});
    ShownBox noFolder = extract(input, dir.file("nowhere"));
    EXPECT_EQ(noFolder.message.utf8_string(),
              "failed to open file " + dir.file("nowhere") + "/lamp.dff for binary writing");
}

TEST_F(Extract, AMessageWithoutTextStillShowsTheBox) {
    fixture::Model model = fixture::singleMeshModel(fixture::triangleMesh(), "odd");
    model.meshes[0].splits = {{0, {0, 1, 2, 0}}};  // not a multiple of three
    std::string input = dir.file("odd.mdl");
    writeFile(input, fixture::buildModelFile(model).bytes);
    ShownBox shown = extract(input, dir.path());
    EXPECT_EQ(shown.count, 1);
    EXPECT_EQ(shown.message, "");
    EXPECT_EQ(shown.caption, "extraction failed");
}

TEST_F(Extract, PathsReachTheFileSystemUnchanged) {
    // "&" marks mnemonics in labels and accents leave ASCII: neither may change a path.
    std::string folder = dir.file("R&D \xC3\xA9t\xC3\xA9");
    ASSERT_EQ(system(("mkdir '" + folder + "'").c_str()), 0);
    std::string input = modelFile("h\xC3\xA9ros & co.mdl", {"caf\xC3\xA9"});
    ShownBox shown = extract(input, folder);
    EXPECT_EQ(shown.count, 0) << shown.message.utf8_string();
    EXPECT_TRUE(fileExists(folder + "/caf\xC3\xA9.dff"));
}

TEST(DisplayText, ShowsEveryMessageReadably) {
    EXPECT_EQ(displayText(""), "");
    EXPECT_EQ(displayText("seek failed"), "seek failed");
    // The accent of the Windows Western code page is no UTF-8: it falls back to that page.
    EXPECT_EQ(displayText("can\xB4t load section with unknown vertex count"),
              wxString::FromUTF8("can\xC2\xB4t load section with unknown vertex count"));
    EXPECT_EQ(displayText("/models/caf\xC3\xA9.mdl"),
              wxString::FromUTF8("/models/caf\xC3\xA9.mdl"));
    EXPECT_EQ(fileSystemPath(wxString::FromUTF8("/tmp/R&D/caf\xC3\xA9.mdl")),
              "/tmp/R&D/caf\xC3\xA9.mdl");
    EXPECT_EQ(fileSystemPath(wxString()), "");
}

}  // namespace

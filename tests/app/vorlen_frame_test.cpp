/*
 * Drives a real window through the MainWindow fixture and compares what it shows with fixed
 * expectations. The first tests look at a freshly built window: its style, its ids and, from a
 * table, the place and initial state of its controls. The later ones queue answers in the script,
 * press buttons, and then check either which dialog objects were asked or what view results. An
 * answer must be in the queue before the press that consumes it. The fixture is built anew for
 * each test, so no window or script carries over from one to the next.
 */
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
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "app/path_chooser.h"
#include "tests/app/main_window.h"
#include "tests/support/test_support.h"

namespace {

TEST_F(MainWindow, IsAFixedSizeWindowWithCaptionCloseAndMinimiseBoxes) {
    EXPECT_EQ(frame->GetTitle(), "Quelvor mdl extractor");
    EXPECT_EQ(frame->GetName(), "id");
    EXPECT_EQ(frame->GetParent(), nullptr);
    // An exact comparison, so an extra style bit fails here as well, not only the two named below.
    EXPECT_EQ(frame->GetWindowStyleFlag(), wxCAPTION | wxCLOSE_BOX | wxMINIMIZE_BOX);
    EXPECT_FALSE(frame->HasFlag(wxRESIZE_BORDER));
    EXPECT_FALSE(frame->HasFlag(wxMAXIMIZE_BOX));
    // The client area is measured because the outer size also includes the title bar and borders,
    // which the window manager decides.
    EXPECT_EQ(frame->GetClientSize(), wxSize(640, 151));
    EXPECT_EQ(frame->GetMenuBar(), nullptr);
    EXPECT_EQ(frame->GetStatusBar(), nullptr);
    // Without a sizer nothing moves the controls after creation, so the fixed positions in the
    // layout table below can hold.
    EXPECT_EQ(frame->GetSizer(), nullptr);
}

TEST_F(MainWindow, EachControlHasAnIdOfItsOwnThatNoStockCommandUses) {
    const std::pair<wxWindowID, const char*> controls[] = {
        {vorlenFrame::ID_TEXTCTRL1, "ID_TEXTCTRL1"}, {vorlenFrame::ID_TEXTCTRL2, "ID_TEXTCTRL2"},
        {vorlenFrame::ID_BUTTON1, "ID_BUTTON1"},     {vorlenFrame::ID_BUTTON2, "ID_BUTTON2"},
        {vorlenFrame::ID_BUTTON3, "ID_BUTTON3"},     {vorlenFrame::ID_BUTTON4, "ID_BUTTON4"}};
    // Events find their handler by id: the control of an id is the one of its name, and no
    // other window of the frame has it.
    for (const auto& [id, name] : controls) {
        EXPECT_EQ(frame->FindWindow(id), wxWindow::FindWindowByName(name, frame.get())) << name;
        // The stock ids are those of the toolkit's own commands (wxID_OK of a message box
        // among them), which must not reach a button's handler.
        EXPECT_FALSE(id >= wxID_LOWEST && id <= wxID_HIGHEST) << name << ": " << id;
        EXPECT_GT(id, 0) << name << ": ids below 0 are the toolkit's automatic ones";
    }
    // Only direct children are gathered. The size check means that a control added to the window
    // must also be entered in the table above, or its id would go unchecked. Sorting then brings
    // equal ids next to each other, which is where adjacent_find looks for them.
    std::vector<wxWindowID> ids;
    for (const wxWindow* child : frame->GetChildren()) {
        ids.push_back(child->GetId());
    }
    EXPECT_EQ(ids.size(), std::size(controls));
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end()) << "two windows share an id";
}

// wxDefaultSize: the control takes the size the toolkit gives its label.
const wxSize kToolkitSize(wxDefaultCoord, wxDefaultCoord);

struct ControlCase {
    // Held by address: the table needs only the variable, and the id is read from it when the test
    // runs.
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
    // Found by name and not by id, so that the comparison of the id below has something
    // independent to check.
    wxWindow* window = wxWindow::FindWindowByName(expected.name, frame.get());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetParent(), frame.get());
    EXPECT_EQ(window->GetId(), *expected.id);
    EXPECT_EQ(window->GetPosition(), expected.position);
    EXPECT_EQ(window->IsEnabled(), expected.enabled);
    // The right edge is x plus width: the input file button ends at 520 + 96 = 616, inside the
    // client width of 640. The check matters most for the buttons sized by the toolkit, whose
    // width depends on font and label.
    EXPECT_LE(window->GetPosition().x + window->GetSize().x, frame->GetClientSize().x)
        << "runs past the window's right edge";
    if (expected.isButton) {
        wxButton* button = dynamic_cast<wxButton*>(window);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->GetLabel(), expected.label);
        // A size left to the toolkit differs between platforms and fonts, so no number could be
        // expected here. The button's own best size is the measure instead.
        if (expected.size == kToolkitSize) {
            EXPECT_EQ(button->GetSize(), button->GetBestSize());
        } else {
            EXPECT_EQ(button->GetSize(), expected.size);
        }
    } else {
        wxTextCtrl* field = dynamic_cast<wxTextCtrl*>(window);
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(field->GetValue(), expected.label);
        // No style bit is set, wxTE_READONLY included: it is the disabled state that keeps the
        // user from typing into the field.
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
        ControlCase{&vorlenFrame::ID_BUTTON1,   "ID_BUTTON1",   true,  "new",              {24, 96},  kToolkitSize, false},
        ControlCase{&vorlenFrame::ID_BUTTON2,   "ID_BUTTON2",   true,  "input file",       {520, 16}, {96, 23},    true},
        ControlCase{&vorlenFrame::ID_BUTTON3,   "ID_BUTTON3",   true,  "output directory", {520, 56}, kToolkitSize, false},
        ControlCase{&vorlenFrame::ID_BUTTON4,   "ID_BUTTON4",   true,  "extract",          {112, 96}, kToolkitSize, false}),
    CaseName());
// clang-format on

TEST_F(MainWindow, ChoosersAreCreatedOnceAndReused) {
    // Shown as the program shows it, the window is the one the choosers are modal over.
    frame->Show();
    wxTheApp->SetTopWindow(frame.get());
    // Six presses take five answers, since "new" asks for no path. A confirmed file disables the
    // input button until "new" is pressed, which is why "new" comes second. The cancelled question
    // that follows leaves the button enabled, so the next press of it can succeed at once.
    script->answers = {"/models/a.mdl", std::nullopt, "/models/b.mdl", "/out", "/out2"};
    ASSERT_TRUE(press(Button::kInputFile));
    ASSERT_TRUE(press(Button::kNew));
    ASSERT_TRUE(press(Button::kInputFile));
    ASSERT_TRUE(press(Button::kInputFile));
    ASSERT_TRUE(press(Button::kOutputDirectory));
    ASSERT_TRUE(press(Button::kOutputDirectory));

    // Must hold before entries 0 and 3, the first question for a file and the first for a
    // directory, are indexed.
    ASSERT_EQ(script->askedWith.size(), 5u);
    auto* file = dynamic_cast<const wxFileDialog*>(script->askedWith[0]);
    auto* directory = dynamic_cast<const wxDirDialog*>(script->askedWith[3]);
    ASSERT_NE(file, nullptr);
    ASSERT_NE(directory, nullptr);
    EXPECT_EQ(script->askedWith,
              (std::vector<const wxDialog*>{file, file, file, directory, directory}));
    // The mark is looked up before it is set, so each dialog gives false at its first question
    // only: places 0 and 3. A dialog built again at the same address would show as a further
    // false.
    EXPECT_EQ(script->seenBefore, (std::vector<bool>{false, true, true, false, true}));

    EXPECT_EQ(file->GetName(), "wxFileDialog");
    EXPECT_EQ(file->GetMessage(), "Select file");
    // Shown as "*.mdl" and matching both cases, as the native chooser of the toolkit's
    // home platform does: GTK matches each pattern case-sensitively.
    EXPECT_EQ(file->GetWildcard().BeforeFirst('|'), "*.mdl");
    // A wildcard has the text for the user before the bar and the filter after it, as patterns
    // separated by semicolons.
    const wxArrayString patterns = wxSplit(file->GetWildcard().AfterFirst('|'), ';');
    // One matching pattern is enough. wxMatchWild compares case, so HERO.MDL passes only if a
    // pattern allows for capitals.
    auto offered = [&](const char* name) {
        return std::any_of(patterns.begin(), patterns.end(),
                           [&](const wxString& pattern) { return wxMatchWild(pattern, name); });
    };
    EXPECT_TRUE(offered("hero.mdl"));
    EXPECT_TRUE(offered("HERO.MDL"));
    EXPECT_FALSE(offered("hero.dff"));
    // The scripted chooser returns its answers without setting them in the dialog. Empty values
    // here therefore mean that the window itself puts in no start folder and no file name.
    EXPECT_EQ(file->GetDirectory(), "");
    EXPECT_EQ(file->GetFilename(), "");
    // Exactly wxFD_OPEN: neither wxFD_FILE_MUST_EXIST nor wxFD_MULTIPLE is set.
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
    // Read only for the two buttons that ask for a path, where an empty value is a cancelled
    // chooser. For the others it is ignored and can be left out.
    std::optional<std::string> answer = std::nullopt;  // UTF-8
};

// The same value as an answer left out; in the table it marks the steps where the chooser does
// come up and is dismissed.
const std::optional<std::string> kCancelled = std::nullopt;

// One row: the steps are pressed in order on a fresh window, and state picks the view to compare
// with. Both texts are used for kReady, only input for kInputChosen, and neither for kEmpty.
struct TransitionCase {
    const char* name;
    std::vector<Step> steps;
    // The expected view after the last step, from the texts of the two fields (UTF-8).
    enum { kEmpty, kInputChosen, kReady } state;
    const char* input;
    const char* output;
};

class MainWindowTransition : public MainWindow,
                             public testing::WithParamInterface<TransitionCase> {};

TEST_P(MainWindowTransition, EndsInTheExpectedState) {
    const TransitionCase& row = GetParam();
    for (size_t i = 0; i < row.steps.size(); ++i) {
        const Step& step = row.steps[i];
        // Only these two buttons take an answer from the script. One queued for another button
        // would stay there and fail the check after the loop.
        if (step.button == Button::kInputFile || step.button == Button::kOutputDirectory) {
            // A cancelled step is queued too: nullopt in the queue is an answer, while an empty
            // queue counts as a test failure.
            script->answers.push_back(
                step.answer ? std::optional<wxString>(wxString::FromUTF8(*step.answer))
                            : std::nullopt);
        }
        // The hook answers the modal box with wxID_OK; without it the box would wait for a user.
        // Optional lets the step pass when no box appears, as the view afterwards is what counts.
        if (step.button == Button::kExtract) {
            // The paths of the table name no real files: the run fails and says so.
            wxTEST_DIALOG(ASSERT_TRUE(press(step.button)),
                          wxExpectModal<wxMessageDialog>(wxID_OK).Optional());
        } else {
            // A refused press ends the test at once, because its unused answer would otherwise go
            // to a later step and hide the real cause.
            ASSERT_TRUE(press(step.button)) << "step " << i << ": the button is disabled";
        }
        // View holds the texts of the fields but not whether they are enabled, so that is checked
        // here, and after each step rather than only at the end.
        EXPECT_FALSE(inputField()->IsEnabled()) << "step " << i;
        EXPECT_FALSE(outputField()->IsEnabled()) << "step " << i;
    }
    EXPECT_TRUE(script->answers.empty()) << "a chooser was not asked";

    wxString input = wxString::FromUTF8(row.input);
    wxString output = wxString::FromUTF8(row.output);
    switch (row.state) {
        case TransitionCase::kEmpty:
            EXPECT_EQ(view(), emptyState());
            break;
        case TransitionCase::kInputChosen:
            EXPECT_EQ(view(), inputChosen(input));
            break;
        case TransitionCase::kReady:
            EXPECT_EQ(view(), ready(input, output));
            break;
    }
}

// Serves both as the chooser's answer and as the expected field text, so a row also shows that the
// path arrives unchanged.
const char* const inputPath = "/home/modder/models/hero.mdl";
const char* const outputPath = "/home/modder/out";

// The rows walk the changes between the three states. In SecondOutputDirectoryReplacesTheFirst the
// field holds "/first" after step 1 and outputPath after step 2, with the state Ready both times.
// Its counterpart cancels the second question instead and must end with the first answer still in
// place.
INSTANTIATE_TEST_SUITE_P(
    States, MainWindowTransition,
    testing::Values(
        TransitionCase{"Start", {}, TransitionCase::kEmpty, "", ""},
        TransitionCase{"InputFileConfirmed",
                       {{Button::kInputFile, inputPath}},
                       TransitionCase::kInputChosen,
                       inputPath,
                       ""},
        TransitionCase{"InputFileCancelled",
                       {{Button::kInputFile, kCancelled}},
                       TransitionCase::kEmpty,
                       "",
                       ""},
        TransitionCase{"OutputDirectoryConfirmed",
                       {{Button::kInputFile, inputPath}, {Button::kOutputDirectory, outputPath}},
                       TransitionCase::kReady,
                       inputPath,
                       outputPath},
        TransitionCase{"OutputDirectoryCancelled",
                       {{Button::kInputFile, inputPath}, {Button::kOutputDirectory, kCancelled}},
                       TransitionCase::kInputChosen,
                       inputPath,
                       ""},
        TransitionCase{"SecondOutputDirectoryReplacesTheFirst",
                       {{Button::kInputFile, inputPath},
                        {Button::kOutputDirectory, "/first"},
                        {Button::kOutputDirectory, outputPath}},
                       TransitionCase::kReady,
                       inputPath,
                       outputPath},
        TransitionCase{"CancelledSecondOutputDirectoryKeepsTheFirst",
                       {{Button::kInputFile, inputPath},
                        {Button::kOutputDirectory, outputPath},
                        {Button::kOutputDirectory, kCancelled}},
                       TransitionCase::kReady,
                       inputPath,
                       outputPath},
        TransitionCase{"NewFromInputChosen",
                       {{Button::kInputFile, inputPath}, {Button::kNew}},
                       TransitionCase::kEmpty,
                       "",
                       ""},
        TransitionCase{"NewFromReady",
                       {{Button::kInputFile, inputPath},
                        {Button::kOutputDirectory, outputPath},
                        {Button::kNew}},
                       TransitionCase::kEmpty,
                       "",
                       ""},
        TransitionCase{
            "InputFileAgainAfterNew",
            {{Button::kInputFile, "/first.mdl"}, {Button::kNew}, {Button::kInputFile, inputPath}},
            TransitionCase::kInputChosen,
            inputPath,
            ""},
        TransitionCase{"ExtractFromReady",
                       {{Button::kInputFile, inputPath},
                        {Button::kOutputDirectory, outputPath},
                        {Button::kExtract}},
                       TransitionCase::kEmpty,
                       "",
                       ""},
        // "&" marks a mnemonic in labels; in a field it is only a character.
        TransitionCase{"PathsWithAmpersandsAreKeptAsChosen",
                       {{Button::kInputFile, "/home/me/R&D/a&&b.mdl"},
                        {Button::kOutputDirectory, "/tmp/&out&"}},
                       TransitionCase::kReady,
                       "/home/me/R&D/a&&b.mdl",
                       "/tmp/&out&"},
        TransitionCase{"PathsWithSpacesAndAccentsAreKeptAsChosen",
                       {{Button::kInputFile, "/home/j\xC3\xB6rg/my models/h\xC3\xA9ros.mdl"},
                        {Button::kOutputDirectory, "/home/j\xC3\xB6rg/out put"}},
                       TransitionCase::kReady,
                       "/home/j\xC3\xB6rg/my models/h\xC3\xA9ros.mdl",
                       "/home/j\xC3\xB6rg/out put"}),
    CaseName());

}  // namespace

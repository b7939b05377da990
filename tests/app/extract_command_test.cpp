// The extract command as the window runs it: files written, and the message box of a failure.
#include <gtest/gtest.h>
#include <wx/msgdlg.h>
#include <wx/testing.h>

#include <string>
#include <vector>

#include "fixtures/model_file_builder.h"
#include "tests/app/main_window.h"
#include "tests/support/test_support.h"

namespace {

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
        EXPECT_TRUE(press(Button::kInputFile));
        EXPECT_TRUE(press(Button::kOutputDirectory));
        ShownBox shown;
        wxTEST_DIALOG(EXPECT_TRUE(press(Button::kExtract)), RecordedBox(&shown).Optional());
        EXPECT_EQ(view(), emptyState()) << "every run ends in the Empty state";
        return shown;
    }

    std::string modelFile(const std::string& name, const std::vector<std::string>& models) {
        std::string path = dir.file(name);
        writeFile(path, fixture::buildModelFile(fixture::triangleModels(models)).compressed());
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

struct PathCase {
    const char* name;
    const char* folder;
    const char* input;
};

class ExtractPaths : public Extract, public testing::WithParamInterface<PathCase> {};

TEST_P(ExtractPaths, ReachTheFileSystemUnchanged) {
    const PathCase& row = GetParam();
    std::string folder = dir.file(row.folder);
    makeFolder(folder);
    // The model's name is in the game's code page, Windows-1252.
    std::string input = modelFile(row.input, {"caf\xE9"});
    ShownBox shown = extract(input, folder);
    EXPECT_EQ(shown.count, 0) << shown.message.utf8_string();
    EXPECT_TRUE(fileExists(folder + "/caf\xC3\xA9.dff"));
}

// "&" marks mnemonics in labels and accents leave ASCII: neither may change a path. Nor may
// characters that no 8-bit code page holds together (Cyrillic and CJK: on Windows, outside
// the ANSI code page).
INSTANTIATE_TEST_SUITE_P(
    Names, ExtractPaths,
    testing::Values(
        PathCase{"MnemonicAndAccents", "R&D \xC3\xA9t\xC3\xA9", "h\xC3\xA9ros & co.mdl"},
        PathCase{"CyrillicAndCjk",
                 "\xD0\x9C\xD0\xBE\xD0\xB4\xD0\xB5\xD0\xBB\xD0\xB8 \xE6\xA8\xA1\xE5\x9E\x8B",
                 "\xE8\x8B\xB1\xE9\x9B\x84.mdl"}),
    CaseName());

}  // namespace

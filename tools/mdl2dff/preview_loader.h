// PreviewLoader: mdl2dff's way to the pictures of --preview.
//
// The pictures live in the picture module (pictures/preview_module.h), which the package
// installs beside its libraries, a build puts beside bin/ and Windows has as a DLL beside the
// programs: found from the program's own place, so that a build and an installation each
// load their own. Nothing of it is loaded until a run asks for a preview; a build without
// pictures has none.
#pragma once

#include <string>

#include "core/rs_string.h"

class PreviewLoader {
  public:
    // Whether this build has pictures at all.
    static bool built();

    // The module to load instead of the one found from the program's place: for tests
    // that run the command inside their own executable, which lives elsewhere.
    static void useModule(const std::string& path);

    PreviewLoader();
    PreviewLoader(const PreviewLoader&) = delete;
    PreviewLoader& operator=(const PreviewLoader&) = delete;
    // The module stays loaded: the libraries it brought may still have work at exit.
    ~PreviewLoader();

    // Loads the module and makes its preview; false, with the reason in `problem`, when it
    // is missing or cannot be used.
    bool load(std::string& problem);

    // The pictures are drawn with the pictures of the textures in `folder` from now on, as
    // dffrender --textures draws them; fails with the module's failure as it was thrown there
    // ("failed to read the texture folder %s").
    void useTextures(const std::string& folder);

    // The picture of the written file DIR/NAME.dff (ModelPreview::draw) written to
    // DIR/NAME.png like every output file, whose path it returns; fails with the module's
    // failure as it was thrown there, or with the messages of file writing.
    RsString write(const RsString& modelPath);

  private:
    struct Module;
    Module* module = nullptr;
};

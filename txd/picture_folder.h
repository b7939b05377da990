// PictureFolder: the pictures of a folder by texture name, for the textures of a dictionary.
//
// Modders keep a game's textures as picture files named after them. A texture named NAME is
// the first of NAME.png, NAME.tga, NAME.bmp, NAME.jpg and NAME.jpeg there, each of any case
// (game files name textures in any case, and the pictures were often saved on Windows, whose
// names ignore it), so BODY, Body and body all find body.PNG. Only the folder's own entries
// are ever named: a texture name with separators or ".." in it matches nothing and reaches
// no other folder.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

// The name with its ASCII letters in lower case: how engines compare texture names, and
// Windows the names of files, where texture names are ASCII in practice (what Windows folds
// beyond ASCII differs between its versions).
std::string foldedName(const std::string& name);

class PictureFolder {
  public:
    // No folder: finds nothing.
    PictureFolder() = default;
    // Reads the folder's names: "failed to read the texture folder %s", caused by the
    // system's reason. `extensions` are tried in order: by default those of the pictures
    // that textures are made of, for a reader that takes only some of them, those.
    explicit PictureFolder(const std::string& folder, std::vector<std::string> extensions = {
                                                          ".png", ".tga", ".bmp", ".jpg", ".jpeg"});

    // FOLDER/FILE for the texture `name` (UTF-8), FILE as the folder lists it, or empty when
    // no regular file has one of the names. When the folder holds a name in several cases,
    // the one of the exact case, else the first in byte order, so that the choice does not
    // depend on the file system's order.
    std::string find(const std::string& name) const;

    const std::string& path() const { return folder; }

  private:
    std::string folder;
    std::vector<std::string> tried;
    std::map<std::string, std::set<std::string>> byFoldedName;  // lower-case name: the files
};

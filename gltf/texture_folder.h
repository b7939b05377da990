// TextureFolder: the pictures of a folder by texture name, for glTF materials.
//
// Textures live in other files of a game (texture dictionaries); a modder who has taken them
// out as PNG files points the converter at their folder. A texture named NAME is the file
// NAME.png there, of any case (game files name textures in any case, and the pictures were
// saved on Windows, whose names ignore it), so BODY, Body and body all find body.PNG. Only
// the folder's own entries are ever named: a texture name with separators or ".." in it
// matches nothing and reaches no other folder.
#pragma once

#include <map>
#include <set>
#include <string>

class TextureFolder {
  public:
    // No folder: finds nothing.
    TextureFolder() = default;
    // Reads the folder's names: "failed to read the texture folder %s", caused by the
    // system's reason.
    explicit TextureFolder(const std::string& folder);

    // FOLDER/FILE for the texture's NAME.png, FILE as the folder lists it (so that what names
    // it works where names have a case too), or empty. `name` is UTF-8. When the folder
    // holds NAME.png in several cases, the one of the exact case, else the first in byte
    // order of the names, so that the choice does not depend on the file system's order.
    std::string find(const std::string& name) const;

    // Whether a folder was given, and its path as given.
    bool given() const { return !path.empty(); }
    const std::string& folder() const { return path; }

  private:
    std::string path;
    std::map<std::string, std::set<std::string>> byFoldedName;  // lower-case name: the files
};

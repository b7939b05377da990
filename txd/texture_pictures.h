// TexturePictures: where the pictures of the textures that models name come from, for the
// programs that show models with their textures (dffrender, dff2gltf): a folder of pictures,
// found as the dictionaries are made of them (picture_folder.h), or a texture dictionary,
// whose textures engines find by name, ignoring case, the first of a name.
//
// One is made per run and shared by its files: the folder is listed once, the dictionary
// read once. Of a dictionary only each texture's first level is kept, the one that is drawn.
// What cannot be found or read is a problem text, to be said in a textureWarning(); the
// callers say it as often as they say their warnings. An empty name
// names no texture, and finds nothing without a problem.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "core/rgba_image.h"
#include "txd/picture_folder.h"

class RwTextureDictionarySection;

// "warning: texture "NAME": PROBLEM", the name (stored bytes) read as Windows-1252.
std::string textureWarning(const std::string& name, const std::string& problem);

class TexturePictures {
  public:
    // None: every texture is missing, and no problem is said of it.
    TexturePictures();
    TexturePictures(TexturePictures&&) noexcept;
    TexturePictures& operator=(TexturePictures&&) noexcept;
    ~TexturePictures();

    // The pictures of a folder. Fails with "failed to read the texture folder %s", caused by
    // the system's reason.
    static TexturePictures ofFolder(const std::string& folder);
    // The textures of the dictionary that is the file at `path`. Fails as reading a
    // dictionary fails.
    static TexturePictures ofDictionary(const std::string& path);

    bool given() const { return folder.has_value() || dictionary != nullptr; }
    bool isFolder() const { return folder.has_value(); }

    // The folder's picture file of the texture `name` (its stored bytes, read as
    // Windows-1252), or empty with `problem` set: "no picture NAME.png, .tga, .bmp, .jpg or
    // .jpeg in DIR". Empty without a problem when the pictures are no folder's.
    std::string findFile(const std::string& name, std::string& problem) const;

    // The pixels of the texture `name`: its picture in the folder read, or the texture of
    // the dictionary decoded. Null with `problem` set when there is none ("not in FILE.txd")
    // or it does not read (the picture's failure, or "...; left out" for the texture's).
    std::optional<RgbaImage> read(const std::string& name, std::string& problem) const;

  private:
    std::optional<PictureFolder> folder;
    std::string dictionaryPath;
    std::unique_ptr<RwTextureDictionarySection> dictionary;
    std::map<std::string, size_t> byFoldedName;  // the first texture of each folded name
};

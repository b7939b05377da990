// `dffinfo --textures`: every texture and mask name that some files use, each once, sorted
// by its bytes, with the files that use it: the list of what the texture dictionaries
// beside the models must hold. And the textures that the dictionaries among the files
// hold, each with its dictionary, after them.
//
// The names come from the section tree, which gives the name and the mask name of every
// texture it reaches, and from the readers, which give the textures of material effects
// (their masks stay unread). Empty names, the mark of an untextured material, are left out.
#pragma once

#include <cstddef>
#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "tools/dffinfo/dffinfo_description.h"
#include "tools/dffinfo/dffinfo_inspect.h"

class DffTextureNames final : public RwSectionVisitor {
  public:
    // The names that follow are those of file `index` of the files printed.
    void beginFile(size_t index) { file = index; }
    void section(const RwSectionEntry&, bool) override {}
    void endChildren() override {}
    void textureName(const std::string& name) override { add(name); }
    // The textures of the material effects that the readers read, or those of a
    // dictionary.
    void effectTextures(const DffDescription& description);

    // One line per name, `"NAME": FILE, FILE`, then one per texture of a dictionary,
    // `FILE: "NAME": PLATFORM, FORMAT, W x H, ...`; or a JSON array of {name, files}, then
    // of {file, name, mask, platform, format, width, height, levels, ...}.
    void printText(std::ostream& out, const std::vector<const char*>& files) const;
    void printJson(std::ostream& out, const std::vector<const char*>& files) const;

  private:
    void add(const std::string& name);

    size_t file = 0;
    std::map<std::string, std::vector<size_t>> users;  // name: the files, each once, in order
    // The textures of dictionaries, with the file that holds each, in file order.
    std::vector<std::pair<size_t, RwTextureNativeSection>> held;
};

/*
 * Turns one inspection into a report, as indented text or as JSON. TextReport and JsonReport go
 * through the same data in the same order: the section list first, then, if the clump was read,
 * frames, geometries, atomics and lights. TextReport appends lines to a string; JsonReport sends
 * keys and values to JsonWriter, which sees to commas and indents. Both hold a reference to the
 * inspection and gather their output in a member, so an object serves for one build. formatText
 * and formatJson make a new one for each call.
 */
#include "tools/dffinfo_print.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// ---- Small formatting helpers

std::string printed(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The result holds at most 255 bytes: vsnprintf returns the length it would have needed, so 300
// means a full buffer, and the length is cut to 255. An error, which is negative, gives an empty
// string. Names from the file, whose length is not known, are therefore appended with + and not
// passed through here.
std::string printed(const char* format, ...) {
    char buffer[256];
    va_list arguments;
    va_start(arguments, format);
    const int length = std::vsnprintf(buffer, sizeof buffer, format, arguments);
    va_end(arguments);
    if (length <= 0) {
        return std::string();
    }
    return std::string(buffer, static_cast<size_t>(length) < sizeof buffer
                                   ? static_cast<size_t>(length)
                                   : sizeof buffer - 1);
}

// "1 vertex", "2 vertices".
std::string counted(uint64_t count, const char* one, const char* many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

// %g keeps six significant digits: 0.1f prints as 0.1, 1234567 as 1.23457e+06. The JSON writes
// nine digits instead, so that the value survives.
std::string number(float value) {
    return printed("%g", static_cast<double>(value));
}

// A stored name: the bytes before the first zero.
std::string nameOf(const char* bytes, uint32_t length) {
    if (bytes == nullptr) {
        return std::string();
    }
    // Without a zero, all `length` bytes are the name. What stands behind a zero is dropped: the 8
    // bytes "door", 0 and three more give "door".
    const void* zero = std::memchr(bytes, 0, length);
    return std::string(bytes, zero != nullptr ? static_cast<const char*>(zero) - bytes : length);
}

std::string nameOf(const DataContainer<char>& text) {
    return nameOf(text.getData(), text.getCount());
}

std::string textureName(const RwTexture& texture) {
    return texture.isPresent() ? nameOf(texture->name) : std::string();
}

const char* effectName(uint32_t type) {
    switch (type) {
        case RwMaterialEffect::kNone:
            return "none";
        case RwMaterialEffect::kBumpMap:
            return "bump map";
        case RwMaterialEffect::kEnvironmentMap:
            return "environment map";
        case RwMaterialEffect::kDualTexture:
            return "dual texture";
        case RwMaterialEffect::kUvTransform:
            return "UV transform";
        default:
            return "unknown";
    }
}

// The bone id of a frame, or -1 when it is no bone.
int32_t boneOf(const RwFrameExtensionSection& extension) {
    // Both reports ask isPresent before they call this, so a -1 in the output is a stored id and
    // not this fallback.
    return extension.animation.isPresent() ? extension.animation->nodeId : -1;
}

// The heads come from the walk over the headers, the geometries from the readers, so the two lists
// are joined by index alone. Past the end of the heads the result is null, and a head may still
// have `known` false: callers test both.
const DffGeometryHead* headOf(const DffInspection& inspection, uint32_t geometry) {
    return geometry < inspection.geometryHeads.size() ? &inspection.geometryHeads[geometry]
                                                      : nullptr;
}

// ---- Text

class TextReport {
  public:
    explicit TextReport(const DffInspection& reported) : inspection(reported) {}

    // The section tree is printed in any case. If the clump was not read, the report stops after
    // it, and the message in `error` is not printed here. Cameras and opaque data get a line only
    // if the clump has them.
    std::string build(const std::string& fileName) {
        line(0, fileName + ": " + counted(inspection.fileSize, "byte", "bytes") + versionNote());
        sections();
        if (inspection.read) {
            const RwClumpSection& clump = inspection.clump;
            frames(clump.frameList);
            geometries(clump.geometryList);
            atomics(clump.atomics);
            lights(clump.lights);
            if (inspection.cameraCount != 0) {
                line(0, "cameras: " + std::to_string(inspection.cameraCount) + " (not read)");
            }
            if (clump.binaryData.isPresent()) {
                line(0, "opaque clump data: " +
                            counted(clump.binaryData->getCount(), "byte", "bytes"));
            }
        }
        return text;
    }

  private:
    void line(unsigned indent, const std::string& content) {
        text.append(2 * indent, ' ');
        text += content;
        text += '\n';
    }

    std::string versionNote() const {
        // The first header's stamp stands for the whole file. A stray entry has no stamp of its
        // own, only the default 0, so it must not be described.
        if (inspection.sections.empty() || inspection.sections.front().stray) {
            return std::string();
        }
        return ", version " + describeStamp(inspection.sections.front().stamp);
    }

    void sections() {
        line(0, "sections (content sizes, at the offsets of their headers):");
        // Later entries name their version only when it differs from the first one, so a file with
        // one version throughout shows it just in the heading. The 0 for an empty list is not
        // used, as the loop then has no rounds.
        const uint32_t mainStamp =
            inspection.sections.empty() ? 0 : inspection.sections.front().stamp;
        for (const DffSectionEntry& entry : inspection.sections) {
            if (entry.stray) {
                line(entry.depth + 1, counted(entry.size, "byte", "bytes") + " at " +
                                          std::to_string(entry.offset) + " that are no section");
                continue;
            }
            // A Struct of 4 bytes at offset 12 reads "Struct 0x1: 4 bytes at 12".
            std::string content = printed("%s 0x%x: ", sectionName(entry.id), entry.id) +
                                  counted(entry.size, "byte", "bytes") + " at " +
                                  std::to_string(entry.offset);
            if (entry.hasText) {
                content += " " + quotedText(entry.text);
            }
            if (entry.stamp != mainStamp) {
                content += ", version " + describeStamp(entry.stamp);
            }
            if (entry.cut) {
                content += ", cut short: it runs past its parent or the file";
            }
            line(entry.depth + 1, content);
        }
    }

    void frames(const RwFrameListSection& list) {
        line(0, "frames: " + std::to_string(list.getCount()));
        for (uint32_t i = 0; i < list.getCount(); ++i) {
            const RwFrameExtensionSection& extension = list.at(i);
            std::string content = std::to_string(i);
            if (extension.name.isPresent()) {
                content += " " + quotedText(nameOf(*extension.name));
            }
            // The loop counts the extensions, while the parents stand in the separate `frames`
            // array, so the index is checked against that array too. A frame beyond it is printed
            // without a parent.
            if (i < list.frames.getCount()) {
                content += ": parent " + std::to_string(list.frames.at(i).parent);
            }
            if (extension.animation.isPresent()) {
                content += ", bone " + std::to_string(boneOf(extension));
                const uint32_t entries = extension.animation->hierarchy.getCount();
                if (entries != 0) {
                    content += " with " + counted(entries, "hierarchy entry", "hierarchy entries");
                }
            }
            line(1, content);
        }
    }

    void geometries(const RwGeometryListSection& list) {
        line(0, "geometries: " + std::to_string(list.getCount()));
        for (uint32_t i = 0; i < list.getCount(); ++i) {
            geometry(i, list.at(i));
        }
    }

    void geometry(uint32_t index, const RwGeometrySection& geometry) {
        const DffGeometryHead* head = headOf(inspection, index);
        std::string counts = std::to_string(index) + ": ";
        // The counts stored in the Struct are preferred. Without a readable head, the sizes of the
        // arrays that were read take their place, and no morph targets are given. The next line,
        // with the flags, then falls away as well.
        if (head != nullptr && head->known) {
            counts += counted(head->vertexCount, "vertex", "vertices") + ", " +
                      counted(head->triangleCount, "triangle", "triangles") + ", " +
                      counted(head->morphTargetCount, "morph target", "morph targets");
        } else {
            counts += counted(geometry.positions.getCount(), "vertex", "vertices") + ", " +
                      counted(geometry.triangles.getCount(), "triangle", "triangles");
        }
        line(1, counts);
        if (head != nullptr && head->known) {
            std::string flags =
                printed("format flags 0x%02x, ", head->formatFlags) +
                counted(geometry.getTextureSetCount(), "texture set", "texture sets");
            if (head->nativeFlags != 0) {
                flags += printed(", native 0x%02x", head->nativeFlags);
            }
            line(2, flags);
        }
        // Collects only the arrays that hold something, so a geometry without any of them gets no
        // line rather than an empty one.
        std::vector<std::string> arrays;
        if (geometry.positions.getCount() != 0) {
            arrays.push_back("positions");
        }
        if (geometry.normals.getCount() != 0) {
            arrays.push_back("normals");
        }
        if (geometry.prelitColours.getCount() != 0) {
            arrays.push_back("prelit colours");
        }
        if (!arrays.empty()) {
            line(2, joined(arrays));
        }
        const RwGeometrySection::BoundingSphere& sphere = geometry.boundingSphere;
        line(2, "bounding sphere " + number(sphere.x) + " " + number(sphere.y) + " " +
                    number(sphere.z) + ", radius " + number(sphere.radius));

        const RwMaterialListSection& materials = geometry.materialList;
        // Materials and slots are counted apart and may differ, as in "2 materials in 3 slots".
        // The lines that follow are one per material, not per slot.
        line(2, counted(materials.getCount(), "material", "materials") + " in " +
                    counted(materials.instances.getCount(), "slot", "slots"));
        for (uint32_t m = 0; m < materials.getCount(); ++m) {
            material(m, materials.at(m));
        }

        const RwBinMeshSection& binMesh = geometry.binMesh;
        // The std::string is needed: without it, + would be asked to add two character pointers.
        line(2, std::string("bin mesh: ") +
                    (binMesh.strips ? "triangle strips, " : "triangle lists, ") +
                    counted(binMesh.getCount(), "split", "splits"));
        for (uint32_t s = 0; s < binMesh.getCount(); ++s) {
            line(3, std::to_string(s) + ": material " +
                        std::to_string(binMesh.at(s).materialIndex) + ", " +
                        counted(binMesh.at(s).getCount(), "index", "indices"));
        }
        if (geometry.skin.isPresent()) {
            const RwSkinSection& skin = *geometry.skin;
            std::string used;
            // Each id brings its own leading space, and so does " none": the line reads "used
            // bones 0 3 7" or "used bones none".
            for (uint32_t b = 0; b < skin.usedBones.getCount(); ++b) {
                used += " " + std::to_string(skin.usedBones.getData()[b]);
            }
            line(2, "skin: " + counted(skin.inverseBoneMatrices.getCount(), "bone", "bones") +
                        ", used bones" + (used.empty() ? std::string(" none") : used) + ", " +
                        counted(skin.maxWeightsPerVertex, "weight", "weights") + " per vertex");
        }
        if (geometry.extraVertColour.isPresent()) {
            line(2, printed("extra vertex colours, tag 0x%x", geometry.extraVertColour->colourTag));
        }
        if (geometry.breakable.isPresent()) {
            const RwBreakableSection& breakable = *geometry.breakable;
            std::string content =
                "breakable: " + counted(breakable.vertices.getCount(), "vertex", "vertices") +
                ", " + counted(breakable.faces.getCount(), "triangle", "triangles") + ", " +
                counted(breakable.entryNames.getCount(), "entry", "entries");
            for (uint32_t e = 0; e < breakable.entryNames.getCount(); ++e) {
                content += " " + quotedText(breakable.entryNames.at(e).text());
            }
            line(2, content);
        }
        if (geometry.binaryData.isPresent()) {
            line(2, "opaque data: " + counted(geometry.binaryData->getCount(), "byte", "bytes"));
        }
    }

    void material(uint32_t index, const RwMaterialSection& material) {
        const ColorRGBA& colour = material.colour;
        std::string content =
            std::to_string(index) + ": " +
            printed("colour %u %u %u %u", colour.red, colour.green, colour.blue, colour.alpha) +
            ", ambient " + number(material.ambient) + ", specular " + number(material.specular) +
            ", diffuse " + number(material.diffuse);
        if (material.texture.isPresent()) {
            content += ", texture " + quotedText(textureName(material.texture));
        }
        line(3, content);
        if (material.materialEffects.isPresent()) {
            const RwMaterialEffectsSection& effects = *material.materialEffects;
            // The first effect is printed even if its type is kNone, which gives "material
            // effects: none"; the second only if it has a type. Two effects read "bump map
            // (coefficient 1) and UV transform".
            std::string described = "material effects: " + effect(effects.firstEffect);
            if (effects.secondEffect.type != RwMaterialEffect::kNone) {
                described += " and " + effect(effects.secondEffect);
            }
            line(4, described);
        }
        // Reflection, specular data and UV animation are only named; right to render also shows
        // its record, the id in hex and the extra data in decimal. A material with none of them
        // gets no line.
        std::vector<std::string> plugIns;
        if (material.reflection.isPresent()) {
            plugIns.push_back("reflection data");
        }
        if (material.specularData.isPresent()) {
            plugIns.push_back("specular data");
        }
        if (material.uvAnimation.isPresent()) {
            plugIns.push_back("UV animation");
        }
        if (material.rightToRender.isPresent()) {
            plugIns.push_back(printed("right to render 0x%x/%u",
                                      material.rightToRender->record.pluginId,
                                      material.rightToRender->record.extraData));
        }
        if (!plugIns.empty()) {
            line(4, joined(plugIns));
        }
    }

    static std::string effect(const RwMaterialEffect& effect) {
        std::string text = effectName(effect.type);
        std::vector<std::string> details;
        // Only the numbers that go with the type are shown; the fields of other types are left
        // out. The textures below are not tied to the type: whichever is present is printed.
        switch (effect.type) {
            case RwMaterialEffect::kBumpMap:
            case RwMaterialEffect::kEnvironmentMap:
                details.push_back("coefficient " + number(effect.coefficient));
                break;
            case RwMaterialEffect::kDualTexture:
                details.push_back(
                    printed("blend %u %u", effect.sourceBlend, effect.destinationBlend));
                break;
            default:
                break;
        }
        if (effect.type == RwMaterialEffect::kEnvironmentMap && effect.frameBufferAlpha) {
            details.push_back("frame buffer alpha");
        }
        if (effect.texture.isPresent()) {
            details.push_back("texture " + quotedText(textureName(effect.texture)));
        }
        if (effect.secondTexture.isPresent()) {
            details.push_back("second texture " + quotedText(textureName(effect.secondTexture)));
        }
        // The brackets come only with details: "environment map (coefficient 0.5, frame buffer
        // alpha)", but plain "none".
        if (!details.empty()) {
            text += " (" + joined(details) + ")";
        }
        return text;
    }

    void atomics(const RwAtomicList& atomics) {
        line(0, "atomics: " + std::to_string(atomics.getCount()));
        for (uint32_t i = 0; i < atomics.getCount(); ++i) {
            const RwAtomicSection& atomic = atomics.at(i);
            // Element 0 of the atomic is its frame and element 1 its geometry. Both are printed as
            // stored, so an index that points past its list still shows.
            std::string content = std::to_string(i) + ": frame " + std::to_string(atomic.at(0)) +
                                  ", geometry " + std::to_string(atomic.at(1));
            if (atomic.rightToRender.isPresent()) {
                content +=
                    printed(", right to render 0x%x/%u", atomic.rightToRender->record.pluginId,
                            atomic.rightToRender->record.extraData);
            }
            line(1, content);
        }
    }

    void lights(const RwLightList& lights) {
        // An empty list gets no heading, unlike the atomics, which print "atomics: 0".
        if (lights.getCount() == 0) {
            return;
        }
        line(0, "lights: " + std::to_string(lights.getCount()));
        for (uint32_t i = 0; i < lights.getCount(); ++i) {
            const RwLight& light = lights.at(i);
            line(1, std::to_string(i) + ": frame " + std::to_string(light.frameIndex) +
                        printed(", type 0x%x, flags 0x%x", light.record.type, light.record.flags) +
                        ", colour " + number(light.record.red) + " " + number(light.record.green) +
                        " " + number(light.record.blue) + ", radius " +
                        number(light.record.radius));
        }
    }

    static std::string joined(const std::vector<std::string>& parts) {
        std::string text;
        for (size_t i = 0; i < parts.size(); ++i) {
            // The separator goes before each part but the first: three parts give "a, b, c", one
            // gives "a", none gives an empty string.
            text += (i == 0 ? "" : ", ") + parts[i];
        }
        return text;
    }

    const DffInspection& inspection;
    std::string text;
};

// ---- JSON

// Writes nested objects and arrays, two spaces per level, commas where they belong.
class JsonWriter {
  public:
    void beginObject() { open('{'); }
    void endObject() { close('}'); }
    void beginArray() { open('['); }
    void endArray() { close(']'); }

    // After a key, exactly one value, object, array or null must follow. afterKey makes the next
    // element() skip the comma and the line break, so that the value stays behind its colon; a key
    // left without a value would swallow the comma of the next one.
    void key(const char* name) {
        element();
        text += jsonString(name);
        text += ": ";
        afterKey = true;
    }

    void value(const std::string& bytes) {
        element();
        text += jsonString(bytes);
    }
    // Needed beside the string overload: a const char* converts to bool more readily than to
    // std::string, so without this one "clump" would be written as true.
    void value(const char* bytes) { value(std::string(bytes)); }
    void value(uint64_t number) {
        element();
        text += std::to_string(number);
    }
    // An exact match for uint32_t; without it the call would be ambiguous between the other number
    // types.
    void value(uint32_t number) { value(uint64_t{number}); }
    void value(int32_t number) {
        element();
        text += std::to_string(number);
    }
    void value(bool flag) {
        element();
        text += flag ? "true" : "false";
    }
    // JSON has no infinities or NaNs: they become null.
    void value(float number) {
        element();
        // Nine significant digits are enough for a finite float to read back as itself: 0.1f is
        // written as 0.100000001.
        text += std::isfinite(number) ? printed("%.9g", static_cast<double>(number)) : "null";
    }
    void null() {
        element();
        text += "null";
    }

    template <typename T>
    void field(const char* name, T content) {
        key(name);
        value(content);
    }

    const std::string& result() const { return text; }

  private:
    void open(char bracket) {
        // The bracket is itself an element of the level around it, so element() runs before the
        // new level is pushed. The other way round, the comma and the flag would belong to the
        // wrong level.
        element();
        text += bracket;
        firsts.push_back(true);
    }
    void close(char bracket) {
        const bool empty = firsts.back();
        // Popped before the line break, so that the bracket lines up with the line that opened it.
        // An empty level gets no break and stays as [] or {}.
        firsts.pop_back();
        if (!empty) {
            newLine();
        }
        text += bracket;
    }
    // Starts an element of the current object or array (a key, or a value not behind one).
    void element() {
        // The order of the tests matters: a value behind a key must not touch the flag or write a
        // comma, as its key has already done so. At the outermost level there is nothing to
        // separate. Writing 1 and 2 into an array gives a break and 1, then a comma, a break and
        // 2.
        if (afterKey) {
            afterKey = false;
            return;
        }
        if (firsts.empty()) {
            return;
        }
        if (!firsts.back()) {
            text += ',';
        }
        firsts.back() = false;
        newLine();
    }
    void newLine() {
        text += '\n';
        text.append(2 * firsts.size(), ' ');
    }

    std::string text;
    std::vector<bool> firsts;  // per open level: nothing written in it yet
    bool afterKey = false;
};

class JsonReport {
  public:
    explicit JsonReport(const DffInspection& reported) : inspection(reported) {}

    std::string build(const std::string& fileName) {
        json.beginObject();
        json.field("file", fileName);
        json.field("size", inspection.fileSize);
        // The version is left out when there is no first header to take it from.
        if (!inspection.sections.empty() && !inspection.sections.front().stray) {
            json.field("version", describeStamp(inspection.sections.front().stamp));
        }
        json.key("sections");
        size_t next = 0;
        sections(next, 0);
        // A report holds either "error" or the clump's members, from "frames" to "opaqueData", so
        // a consumer can tell by the key "error" that the clump did not read.
        if (!inspection.read) {
            json.field("error", inspection.error);
        } else {
            const RwClumpSection& clump = inspection.clump;
            frames(clump.frameList);
            geometries(clump.geometryList);
            atomics(clump.atomics);
            lights(clump.lights);
            json.field("cameras", inspection.cameraCount);
            json.key("opaqueData");
            if (clump.binaryData.isPresent()) {
                json.value(clump.binaryData->getCount());
            } else {
                json.null();
            }
        }
        json.endObject();
        return json.result();
    }

  private:
    // The entries from `next` on that are at `depth`, each with the deeper ones after it as
    // its children.
    void sections(size_t& next, uint32_t depth) {
        // `next` is shared by all levels: each call takes the entries of its depth and stops at
        // the first shallower one. For the depths 0, 1, 2, 1, 0, the first entry opens "children",
        // the inner call takes both entries at 1 and hands the 2 one level further, and the outer
        // loop goes on with the last 0. This relies on the walk going down one level at a time; an
        // entry that skipped a level would stop the loop with entries left over.
        json.beginArray();
        const std::vector<DffSectionEntry>& entries = inspection.sections;
        while (next < entries.size() && entries[next].depth == depth) {
            const DffSectionEntry& entry = entries[next++];
            json.beginObject();
            json.field("offset", entry.offset);
            // The walk ends its level after a stray entry, so it has no children. Its size is
            // given under "stray", and a consumer must not expect an id.
            if (entry.stray) {
                json.field("stray", entry.size);
                json.endObject();
                continue;
            }
            json.field("id", entry.id);
            json.field("name", sectionName(entry.id));
            json.field("size", entry.size);
            json.field("stamp", entry.stamp);
            if (entry.hasText) {
                json.field("text", entry.text);
            }
            if (entry.cut) {
                json.field("cut", true);
            }
            if (next < entries.size() && entries[next].depth > depth) {
                json.key("children");
                sections(next, depth + 1);
            }
            json.endObject();
        }
        json.endArray();
    }

    void frames(const RwFrameListSection& list) {
        json.key("frames");
        json.beginArray();
        for (uint32_t i = 0; i < list.getCount(); ++i) {
            const RwFrameExtensionSection& extension = list.at(i);
            json.beginObject();
            // The key is written in every case: null means that the frame has no name, an empty
            // string that it has an empty one. The parent below is instead left out when the
            // frames array is too short for it.
            json.key("name");
            if (extension.name.isPresent()) {
                json.value(nameOf(*extension.name));
            } else {
                json.null();
            }
            if (i < list.frames.getCount()) {
                json.field("parent", list.frames.at(i).parent);
            }
            json.key("bone");
            if (extension.animation.isPresent()) {
                json.value(boneOf(extension));
                json.field("hierarchyEntries", extension.animation->hierarchy.getCount());
            } else {
                json.null();
            }
            json.endObject();
        }
        json.endArray();
    }

    void geometries(const RwGeometryListSection& list) {
        json.key("geometries");
        json.beginArray();
        for (uint32_t i = 0; i < list.getCount(); ++i) {
            geometry(i, list.at(i));
        }
        json.endArray();
    }

    void geometry(uint32_t index, const RwGeometrySection& geometry) {
        json.beginObject();
        const DffGeometryHead* head = headOf(inspection, index);
        // "morphTargets", "formatFlags" and "nativeFlags" come only with a known head; the vertex
        // and triangle counts are there in both cases, from the head or from the arrays.
        if (head != nullptr && head->known) {
            json.field("vertices", head->vertexCount);
            json.field("triangles", head->triangleCount);
            json.field("morphTargets", head->morphTargetCount);
            json.field("formatFlags", uint32_t{head->formatFlags});
            json.field("nativeFlags", uint32_t{head->nativeFlags});
        } else {
            json.field("vertices", geometry.positions.getCount());
            json.field("triangles", geometry.triangles.getCount());
        }
        json.field("textureSets", uint32_t{geometry.getTextureSetCount()});
        // Here "positions" and the two after it are flags, not counts: true when the array that
        // was read holds anything. They can be false although "vertices" is above 0, as that may
        // be the stored count.
        json.field("positions", geometry.positions.getCount() != 0);
        json.field("normals", geometry.normals.getCount() != 0);
        json.field("prelitColours", geometry.prelitColours.getCount() != 0);
        const RwGeometrySection::BoundingSphere& sphere = geometry.boundingSphere;
        json.key("boundingSphere");
        json.beginArray();
        for (float value : {sphere.x, sphere.y, sphere.z, sphere.radius}) {
            json.value(value);
        }
        json.endArray();

        const RwMaterialListSection& materials = geometry.materialList;
        json.key("materialSlots");
        json.beginArray();
        for (uint32_t s = 0; s < materials.instances.getCount(); ++s) {
            // Written as a signed number, so a slot of -1 shows as -1.
            json.value(int32_t{materials.instances.getData()[s]});
        }
        json.endArray();
        json.key("materials");
        json.beginArray();
        for (uint32_t m = 0; m < materials.getCount(); ++m) {
            material(materials.at(m));
        }
        json.endArray();

        const RwBinMeshSection& binMesh = geometry.binMesh;
        json.key("binMesh");
        json.beginObject();
        json.field("strips", binMesh.strips);
        json.key("splits");
        json.beginArray();
        for (uint32_t s = 0; s < binMesh.getCount(); ++s) {
            json.beginObject();
            json.field("material", binMesh.at(s).materialIndex);
            json.field("indices", binMesh.at(s).getCount());
            json.endObject();
        }
        json.endArray();
        json.endObject();

        // From here on, a part that the geometry lacks is written as null and its key stays, so a
        // consumer finds the same keys for each geometry.
        json.key("skin");
        if (geometry.skin.isPresent()) {
            const RwSkinSection& skin = *geometry.skin;
            json.beginObject();
            json.field("bones", skin.inverseBoneMatrices.getCount());
            json.key("usedBones");
            json.beginArray();
            for (uint32_t b = 0; b < skin.usedBones.getCount(); ++b) {
                json.value(uint32_t{skin.usedBones.getData()[b]});
            }
            json.endArray();
            json.field("maxWeightsPerVertex", uint32_t{skin.maxWeightsPerVertex});
            json.endObject();
        } else {
            json.null();
        }
        json.key("extraVertexColours");
        if (geometry.extraVertColour.isPresent()) {
            json.beginObject();
            json.field("tag", geometry.extraVertColour->colourTag);
            json.field("colours", geometry.extraVertColour->getCount());
            json.endObject();
        } else {
            json.null();
        }
        json.key("breakable");
        if (geometry.breakable.isPresent()) {
            const RwBreakableSection& breakable = *geometry.breakable;
            json.beginObject();
            json.field("vertices", breakable.vertices.getCount());
            json.field("triangles", breakable.faces.getCount());
            json.key("entries");
            json.beginArray();
            for (uint32_t e = 0; e < breakable.entryNames.getCount(); ++e) {
                json.value(breakable.entryNames.at(e).text());
            }
            json.endArray();
            json.endObject();
        } else {
            json.null();
        }
        json.key("opaqueData");
        if (geometry.binaryData.isPresent()) {
            json.value(geometry.binaryData->getCount());
        } else {
            json.null();
        }
        json.endObject();
    }

    void material(const RwMaterialSection& material) {
        json.beginObject();
        const ColorRGBA& colour = material.colour;
        json.key("colour");
        json.beginArray();
        for (uint8_t channel : {colour.red, colour.green, colour.blue, colour.alpha}) {
            json.value(uint32_t{channel});
        }
        json.endArray();
        json.field("ambient", material.ambient);
        json.field("specular", material.specular);
        json.field("diffuse", material.diffuse);
        json.key("texture");
        texture(material.texture);
        json.key("effects");
        // Null when the material has no effects data, else an array of one or two: the first
        // effect is there even if its type is kNone, the second only if it has a type.
        if (material.materialEffects.isPresent()) {
            json.beginArray();
            effect(material.materialEffects->firstEffect);
            if (material.materialEffects->secondEffect.type != RwMaterialEffect::kNone) {
                effect(material.materialEffects->secondEffect);
            }
            json.endArray();
        } else {
            json.null();
        }
        json.field("reflection", material.reflection.isPresent());
        json.field("specularData", material.specularData.isPresent());
        json.field("uvAnimation", material.uvAnimation.isPresent());
        json.key("rightToRender");
        rightToRender(material.rightToRender);
        json.endObject();
    }

    // Runs right behind a key or not at all, so both paths must write exactly one value, an object
    // or null; a path that wrote nothing would leave the key open. The same holds for
    // rightToRender.
    void texture(const RwTexture& texture) {
        if (!texture.isPresent()) {
            json.null();
            return;
        }
        json.beginObject();
        json.field("name", nameOf(texture->name));
        json.field("filterMode", uint32_t{texture->filterMode});
        json.field("addressing", uint32_t{texture->addressing});
        json.field("mipLevels", uint32_t{texture->mipLevels});
        json.endObject();
    }

    void effect(const RwMaterialEffect& effect) {
        json.beginObject();
        // The number is written along with the name, because types without a name of their own
        // share "unknown".
        json.field("type", effect.type);
        json.field("name", effectName(effect.type));
        // The type decides which members follow, and those are there each time: a bump map without
        // a texture has "texture": null. A type not listed here ends after its name.
        switch (effect.type) {
            case RwMaterialEffect::kBumpMap:
                json.field("coefficient", effect.coefficient);
                json.key("texture");
                texture(effect.texture);
                json.key("secondTexture");
                texture(effect.secondTexture);
                break;
            case RwMaterialEffect::kEnvironmentMap:
                json.field("coefficient", effect.coefficient);
                json.field("frameBufferAlpha", effect.frameBufferAlpha);
                json.key("texture");
                texture(effect.texture);
                break;
            case RwMaterialEffect::kDualTexture:
                json.field("sourceBlend", effect.sourceBlend);
                json.field("destinationBlend", effect.destinationBlend);
                json.key("texture");
                texture(effect.texture);
                break;
            default:
                break;
        }
        json.endObject();
    }

    void rightToRender(const RwRightToRender& holder) {
        if (!holder.isPresent()) {
            json.null();
            return;
        }
        json.beginObject();
        json.field("plugin", holder->record.pluginId);
        json.field("extraData", holder->record.extraData);
        json.endObject();
    }

    void atomics(const RwAtomicList& atomics) {
        json.key("atomics");
        json.beginArray();
        for (uint32_t i = 0; i < atomics.getCount(); ++i) {
            const RwAtomicSection& atomic = atomics.at(i);
            json.beginObject();
            json.field("frame", atomic.at(0));
            json.field("geometry", atomic.at(1));
            json.key("rightToRender");
            rightToRender(atomic.rightToRender);
            json.endObject();
        }
        json.endArray();
    }

    // The array is written even when it is empty, where the text report prints nothing.
    void lights(const RwLightList& lights) {
        json.key("lights");
        json.beginArray();
        for (uint32_t i = 0; i < lights.getCount(); ++i) {
            const RwLight& light = lights.at(i);
            json.beginObject();
            json.field("frame", light.frameIndex);
            json.field("type", uint32_t{light.record.type});
            json.field("flags", uint32_t{light.record.flags});
            json.key("colour");
            json.beginArray();
            for (float channel : {light.record.red, light.record.green, light.record.blue}) {
                json.value(channel);
            }
            json.endArray();
            json.field("radius", light.record.radius);
            json.field("minusCosAngle", light.record.minusCosAngle);
            json.endObject();
        }
        json.endArray();
    }

    const DffInspection& inspection;
    JsonWriter json;
};

}  // namespace

// The result is printable ASCII on one line. A backslash is doubled, so a line break, printed as
// \x0a, differs from a name that holds those four characters, printed as \\x0a.
std::string quotedText(const std::string& bytes) {
    std::string text = "\"";
    for (char c : bytes) {
        // Made unsigned first: where char is signed, the byte 0xE9 would reach the format as a
        // negative int and print as ffffffe9.
        const unsigned char byte = static_cast<unsigned char>(c);
        if (byte == '"' || byte == '\\') {
            text += '\\';
            text += c;
        } else if (byte >= 0x20 && byte < 0x7F) {
            text += c;
        } else {
            text += printed("\\x%02x", byte);
        }
    }
    return text + "\"";
}

std::string jsonString(const std::string& bytes) {
    std::string text = "\"";
    for (char c : bytes) {
        const unsigned char byte = static_cast<unsigned char>(c);
        switch (byte) {
            case '"':
                text += "\\\"";
                break;
            case '\\':
                text += "\\\\";
                break;
            case '\n':
                text += "\\n";
                break;
            case '\t':
                text += "\\t";
                break;
            case '\r':
                text += "\\r";
                break;
            default:
                if (byte >= 0x20 && byte < 0x7F) {
                    text += c;
                } else {
                    text += printed("\\u%04x", byte);
                }
                break;
        }
    }
    return text + "\"";
}

std::string describeStamp(uint32_t stamp) {
    // With an empty high half, the stamp is not packed and is shown as it is: 0x310 prints as
    // 0x310.
    if ((stamp & 0xFFFF0000u) == 0) {
        return printed("0x%x", stamp);
    }
    // The packed library id: version bits 14 and up, shifted by 3.0, the low six bits of the
    // version at 16, the build in the low half.
    const uint32_t version = (((stamp >> 14) & 0x3FF00) + 0x30000) | ((stamp >> 16) & 0x3F);
    return printed("%u.%u.%u.%u build 0x%x", (version >> 16) & 0xF, (version >> 12) & 0xF,
                   (version >> 8) & 0xF, version & 0xFF, stamp & 0xFFFF);
}

std::string formatText(const DffInspection& inspection, const std::string& fileName) {
    return TextReport(inspection).build(fileName);
}

std::string formatJson(const DffInspection& inspection, const std::string& fileName) {
    return JsonReport(inspection).build(fileName);
}

// Builds an object with the same "file" and "error" keys that JsonReport writes for a clump that
// did not read, but without size or sections, so both kinds of failure are found under one key.
std::string formatJsonFailure(const std::string& fileName, const std::string& message) {
    JsonWriter json;
    json.beginObject();
    json.field("file", fileName);
    json.field("error", message);
    json.endObject();
    return json.result();
}

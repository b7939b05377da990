// The text report: one line per section header, frame, geometry part, atomic and light,
// indented by two spaces per level.
#include <cctype>
#include <cmath>

#include "core/eight_bit_text.h"
#include "rw/material_effects_section.h"
#include "rw/section_ids.h"
#include "tools/dffinfo/dffinfo_dictionary.h"
#include "tools/dffinfo/dffinfo_format.h"
#include "tools/dffinfo/dffinfo_report.h"

namespace {

// Rotations within this of the identity are shown as the identity: exporters write
// rounded matrices.
constexpr float kIdentityTolerance = 1e-5f;

// Looks at the first three rows and columns only. Row 3 holds the translation, which frames()
// prints by itself, so a frame that is merely moved still counts as having an identity rotation.
bool identityRotation(const NodeData& frame) {
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            const float identity = row == column ? 1.0f : 0.0f;
            // The test is written as a negated "within" so that a NaN, for which every comparison
            // is false, makes the rotation non-identity instead of slipping through.
            if (!(std::fabs(frame.matrix[row][column] - identity) <= kIdentityTolerance)) {
                return false;
            }
        }
    }
    return true;
}

// Whether two names differ at most in case: the modders' name is shown beside ours only
// where it says something else.
bool sameLetters(const char* a, const char* b) {
    for (; *a != '\0' && *b != '\0'; ++a, ++b) {
        // The casts matter for bytes from 0x80 up: where char is signed they would be negative,
        // and std::tolower is undefined for negative values other than EOF.
        if (std::tolower(static_cast<unsigned char>(*a)) !=
            std::tolower(static_cast<unsigned char>(*b))) {
            return false;
        }
    }
    // The loop ends when either name does, so the names match only if both ended together: "Clump"
    // against "Clump2" compares the terminator with '2' and gives false.
    return *a == *b;
}

std::string nameOfTexture(const RwTexture& texture) {
    return texture.isPresent() ? nameText(texture->name) : std::string();
}

class TextReport final : public DffReport {
  public:
    explicit TextReport(std::ostream& stream) : out(stream) {}

    void beginFile(const std::string& path, const DffFileHead& head) override {
        // The blank line comes before each file but the first, so the report neither starts nor
        // ends with one.
        if (printedOne) {
            out << '\n';
        }
        printedOne = true;
        // Kept for section(), which compares the stamp of each entry with it; it has to be set
        // anew for each file before the tree is walked.
        mainStamp = head.header.version;
        std::string first =
            escapeControlCharacters(path) + ": " + counted(head.size, "byte", "bytes");
        if (head.hasHeader) {
            first += ", version " + describeStamp(mainStamp);
        }
        line(0, first);
        line(0, "sections (content sizes at the offsets of their headers, library versions):");
    }

    void section(const RwSectionEntry& entry, bool) override {
        if (entry.stray) {
            line(entry.depth + 1, counted(entry.size, "byte", "bytes") +
                                      printed(" at 0x%x that are no section", entry.offset));
            return;
        }
        std::string content = printed("%s 0x%x", rwSectionName(entry.id), entry.id);
        if (const char* common = rwSectionCommonName(entry.id);
            common != nullptr && !sameLetters(common, rwSectionName(entry.id))) {
            content += printed(" (%s)", common);
        }
        content += ": " + counted(entry.size, "byte", "bytes") + printed(" at 0x%x", entry.offset);
        if (entry.hasText) {
            content += " " + quotedText(entry.text);
        }
        // The build too where it is not the file's.
        content += ", " + (entry.stamp == mainStamp ? versionText(entry.stamp)
                                                    : describeStamp(entry.stamp));
        if (entry.cut) {
            content += ", cut short: it runs past its parent or the file";
        }
        line(entry.depth + 1, content);
    }
    void endChildren() override {}

    std::string endFile(const DffDescription& description) override {
        if (!description.read) {
            return std::string();
        }
        if (description.dictionary) {
            dictionary(*description.dictionary);
            return std::string();
        }
        const RwClumpSection& clump = description.clump;
        try {
            frames(description);
        } catch (const RsString& message) {
            // The report of the file ends at the frame that could not be read again.
            return message.text();
        }
        line(0, "geometries: " + std::to_string(description.geometries.size()));
        for (size_t i = 0; i < description.geometries.size(); ++i) {
            geometry(static_cast<uint32_t>(i), description.geometries[i]);
        }
        atomics(clump.atomics);
        lights(clump.lights);
        if (description.cameraCount != 0) {
            line(0, "cameras: " + std::to_string(description.cameraCount) + " (not read)");
        }
        if (const auto* data = clump.binaryData.get()) {
            line(0, "opaque clump data: " + counted(data->getCount(), "byte", "bytes"));
        }
        return std::string();
    }

    // Since this leaves printedOne alone, a failed file adds no blank line between the files
    // around it.
    void failedFile(const std::string&, const std::string&, const std::string&) override {}
    void finish() override {}

  private:
    void line(unsigned indent, const std::string& content) {
        out << std::string(2 * indent, ' ') << content << '\n';
    }

    void dictionary(const RwTextureDictionarySection& dictionary) {
        std::string device = printed("texture dictionary: device %u", dictionary.deviceId);
        if (dictionary.deviceId == kTxdDeviceDirect3D8 ||
            dictionary.deviceId == kTxdDeviceDirect3D9) {
            device +=
                dictionary.deviceId == kTxdDeviceDirect3D8 ? " (Direct3D 8)" : " (Direct3D 9)";
        }
        line(0, device);
        line(0, "textures: " + std::to_string(dictionary.textures.size()));
        for (size_t i = 0; i < dictionary.textures.size(); ++i) {
            const RwTextureNativeSection& texture = dictionary.textures[i];
            line(1, std::to_string(i) + " " + textureSummary(texture));
            line(2, textureDetails(texture));
            std::string sizes;
            for (const TextureLevel& level : texture.levels) {
                sizes += (sizes.empty() ? "" : " ") + std::to_string(level.size);
            }
            line(2, "level sizes: " + (sizes.empty() ? std::string("none") : sizes));
        }
    }

    void frames(const DffDescription& description) {
        line(0, "frames: " + std::to_string(description.frameCount));
        description.readFrames([&](uint32_t i, const NodeData& frame,
                                   RwFrameExtensionSection& extension) {
            std::string content = std::to_string(i);
            if (extension.name.isPresent()) {
                content += " " + quotedText(nameText(*extension.name));
            }
            // The fourth row of the matrix is the translation; the three rows above it are what
            // identityRotation() looks at.
            const float* position = frame.matrix[3];
            content +=
                ": parent " + std::to_string(frame.parent) + ", translation " +
                number(position[0]) + " " + number(position[1]) + " " + number(position[2]) +
                (identityRotation(frame) ? ", identity rotation" : ", non-identity rotation");
            if (const RwAnimationSection* bone = extension.animation.get()) {
                content += ", bone " + std::to_string(bone->nodeId);
                const uint32_t entries = bone->hierarchy.getCount();
                // A bone without hierarchy entries shows its id alone, so the count marks the
                // frames that carry a hierarchy.
                if (entries != 0) {
                    content += " with " + counted(entries, "hierarchy entry", "hierarchy entries");
                }
            }
            line(1, content);
        });
    }

    // Prints the counts at level 1, the parts of the geometry at level 2, its materials and splits
    // at level 3, and material effects and plug-ins at level 4. Optional parts get a line only
    // when they are there, whereas the bounding sphere, materials and bin mesh are always printed.
    void geometry(uint32_t index, const DffGeometry& geometry) {
        const RwGeometryLayout& head = geometry.layout;
        std::string counts = std::to_string(index) + ": ";
        // With a head, the counts are those it states. Without one they come from the geometry
        // description, and the morph targets and the line of format flags, which only the head can
        // give, are left out.
        if (head.hasHead) {
            counts += counted(head.vertexCount, "vertex", "vertices") + ", " +
                      counted(head.triangleCount, "triangle", "triangles") + ", " +
                      counted(head.morphTargetCount, "morph target", "morph targets");
        } else {
            counts += counted(geometry.vertexCount, "vertex", "vertices") + ", " +
                      counted(geometry.triangleCount, "triangle", "triangles");
        }
        line(1, counts);
        if (head.hasHead) {
            const std::vector<std::string> names = formatFlagNames(head.formatFlags);
            // The temporary string from joined() lives until the end of this statement, so its
            // c_str() stays valid while printed() formats it.
            std::string flags = printed("format flags 0x%02x (%s), ", head.formatFlags,
                                        names.empty() ? "none" : joined(names).c_str());
            // The head's count and the one taken from the flags should say the same, and then one
            // number is enough. Where they differ both are shown: a head with 1 against flags that
            // give 2 prints "texture-set count 1, 2 by the flags".
            flags += head.textureSetCount == geometry.textureSets
                         ? counted(geometry.textureSets, "texture set", "texture sets")
                         : printed("texture-set count %u, %u by the flags", head.textureSetCount,
                                   geometry.textureSets);
            if (head.nativeFlags != 0) {
                flags += printed(", native 0x%02x", head.nativeFlags);
            }
            line(2, flags);
        }
        std::vector<std::string> arrays;
        if (geometry.positions) {
            arrays.push_back("positions");
        }
        if (geometry.normals) {
            arrays.push_back("normals");
        }
        if (geometry.prelitColours) {
            arrays.push_back("prelit colours");
        }
        if (!arrays.empty()) {
            line(2, joined(arrays));
        }
        const RwGeometrySection::BoundingSphere& sphere = geometry.boundingSphere;
        line(2, "bounding sphere " + number(sphere.x) + " " + number(sphere.y) + " " +
                    number(sphere.z) + ", radius " + number(sphere.radius));

        const RwMaterialListSection& materials = geometry.materials;
        // Materials and slots are counted from different lists, so the two numbers may differ; the
        // loop below goes by the materials and not by the slots.
        line(2, counted(materials.getCount(), "material", "materials") + " in " +
                    counted(materials.instances.getCount(), "slot", "slots"));
        for (uint32_t m = 0; m < materials.getCount(); ++m) {
            material(m, materials.at(m));
        }

        // The std::string is needed: without it two character pointers would be added, which does
        // not compile.
        line(2, std::string("bin mesh: ") +
                    (geometry.strips ? "triangle strips, " : "triangle lists, ") +
                    counted(geometry.splits.size(), "split", "splits"));
        for (size_t s = 0; s < geometry.splits.size(); ++s) {
            line(3, std::to_string(s) + ": material " +
                        std::to_string(geometry.splits[s].materialIndex) + ", " +
                        counted(geometry.splits[s].indexCount, "index", "indices"));
        }
        if (geometry.skinned) {
            std::string used;
            // std::to_string takes the byte as an integer, where streaming a uint8_t would print a
            // character. Each number brings its own leading space, so bones 3 and 7 give "used
            // bones 3 7", and an empty string afterwards means that the list had no entries.
            for (uint8_t bone : geometry.usedBones) {
                used += " " + std::to_string(bone);
            }
            line(2, "skin: " + counted(geometry.skinBones, "bone", "bones") + ", " +
                        (used.empty() ? std::string("used-bone list empty") : "used bones" + used) +
                        ", " + counted(geometry.maxWeightsPerVertex, "weight", "weights") +
                        " per vertex");
        }
        if (geometry.extraColours) {
            line(2, printed("extra vertex colours, tag 0x%x", geometry.extraColourTag));
        }
        if (geometry.breakable) {
            std::string content =
                "breakable: " + counted(geometry.breakableVertices, "vertex", "vertices") + ", " +
                counted(geometry.breakableTriangles, "triangle", "triangles") + ", " +
                counted(geometry.breakableEntries.size(), "entry", "entries");
            // The names follow the count on the same line, quoted one by one, so that a space
            // inside a name cannot be taken for the gap between two.
            for (const std::string& entry : geometry.breakableEntries) {
                content += " " + quotedText(entry);
            }
            line(2, content);
        }
        if (geometry.opaqueData) {
            line(2, "opaque data: " + counted(geometry.opaqueDataSize, "byte", "bytes"));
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
            content += ", texture " + quotedText(nameOfTexture(material.texture));
        }
        line(3, content);
        if (const RwMaterialEffectsSection* effects = material.materialEffects.get()) {
            // The first effect is described whatever its type, even when it is none, so the line
            // shows that the section exists; the second is added only when it has a type.
            std::string described = "material effects: " + effect(effects->firstEffect);
            if (effects->secondEffect.type != RwMaterialEffect::kNone) {
                described += " and " + effect(effects->secondEffect);
            }
            line(4, described);
        }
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
        // The plug-in id is in hex and the extra data in decimal, the same form that atomics()
        // uses, so that the two can be compared by eye.
        if (const RwRightToRenderSection* renderer = material.rightToRender.get()) {
            plugIns.push_back(printed("right to render 0x%x/%u", renderer->record.pluginId,
                                      renderer->record.extraData));
        }
        if (!plugIns.empty()) {
            line(4, joined(plugIns));
        }
    }

    static std::string effect(const RwMaterialEffect& effect) {
        std::string text = RwMaterialEffect::typeName(effect.type);
        std::vector<std::string> details;
        // Chooses the numbers that mean something for the type: a coefficient for bump and
        // environment maps, the two blend values for a dual texture. Other types get no numbers,
        // but any texture they hold is still listed below.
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
        // Outside the switch because bump maps share the case above but have no such detail to
        // show.
        if (effect.type == RwMaterialEffect::kEnvironmentMap && effect.frameBufferAlpha) {
            details.push_back("frame buffer alpha");
        }
        if (effect.texture.isPresent()) {
            details.push_back("texture " + quotedText(nameOfTexture(effect.texture)));
        }
        if (effect.secondTexture.isPresent()) {
            details.push_back("second texture " + quotedText(nameOfTexture(effect.secondTexture)));
        }
        if (!details.empty()) {
            text += " (" + joined(details) + ")";
        }
        return text;
    }

    void atomics(const RwAtomicList& atomics) {
        line(0, "atomics: " + std::to_string(atomics.getCount()));
        for (uint32_t i = 0; i < atomics.getCount(); ++i) {
            const RwAtomicSection& atomic = atomics.getData()[i];
            // The first value of an atomic is its frame index and the second its geometry index.
            // Both count from 0, like the numbers that frames() and endFile() print, so they can
            // be looked up in the lists above.
            std::string content = std::to_string(i) + ": frame " + std::to_string(atomic.at(0)) +
                                  ", geometry " + std::to_string(atomic.at(1));
            if (const RwRightToRenderSection* renderer = atomic.rightToRender.get()) {
                content += printed(", right to render 0x%x/%u", renderer->record.pluginId,
                                   renderer->record.extraData);
            }
            line(1, content);
        }
    }

    void lights(const RwLightList& lights) {
        // A clump without lights prints no line at all, unlike atomics(), which prints its heading
        // with a count of 0.
        if (lights.getCount() == 0) {
            return;
        }
        line(0, "lights: " + std::to_string(lights.getCount()));
        for (uint32_t i = 0; i < lights.getCount(); ++i) {
            const RwLight& light = lights.getData()[i];
            line(1, std::to_string(i) + ": frame " + std::to_string(light.frameIndex) +
                        printed(", type 0x%x, flags 0x%x", light.record.type, light.record.flags) +
                        ", colour " + number(light.record.red) + " " + number(light.record.green) +
                        " " + number(light.record.blue) + ", radius " +
                        number(light.record.radius));
        }
    }

    // Held by reference and not owned: the stream must outlive the report.
    std::ostream& out;
    bool printedOne = false;
    // Stamp of the file being printed; an entry with the same stamp shows its version alone, and
    // one with another stamp gets the longer description.
    uint32_t mainStamp = 0;
};

}  // namespace

// The caller owns the report but keeps the stream, which has to stay alive as long as the report
// is used.
std::unique_ptr<DffReport> makeTextReport(std::ostream& out) {
    return std::make_unique<TextReport>(out);
}

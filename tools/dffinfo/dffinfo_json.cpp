// The JSON report. What can grow with the file (the array of files, a file's section tree and
// its arrays of frames, geometries, atomics and lights) is written as it is produced; each
// record inside them is built with nlohmann-json and dumped at once, so no report is ever held
// whole.
#include <vector>

#include "core/rs_string.h"
#include "rw/extra_vert_colour_section.h"
#include "rw/material_effects_section.h"
#include "rw/section_header.h"
#include "rw/section_ids.h"
#include "rw/skin_section.h"
#include "tools/common/json_text.h"
#include "tools/dffinfo/dffinfo_dictionary.h"
#include "tools/dffinfo/dffinfo_format.h"
#include "tools/dffinfo/dffinfo_json_stream.h"
#include "tools/dffinfo/dffinfo_report.h"

namespace {

using Json = JsonStream::Json;

// An absent texture gives null rather than an empty object, so the callers can set their key
// either way and a reader of the report finds it in each case.
Json texture(const RwTexture& holder) {
    const RwTextureSection* texture = holder.get();
    if (texture == nullptr) {
        return nullptr;
    }
    return {{"name", jsonText(nameText(texture->name))},
            {"filterMode", texture->filterMode},
            {"addressing", texture->addressing},
            {"mipLevels", texture->mipLevels}};
}

// Shared by materials and atomics; null when the section is absent.
Json rightToRender(const RwRightToRender& holder) {
    const RwRightToRenderSection* section = holder.get();
    if (section == nullptr) {
        return nullptr;
    }
    return {{"plugin", section->record.pluginId}, {"extraData", section->record.extraData}};
}

// Type and name are there for each effect. The other keys depend on the type, so a reader of the
// report has to look at the type first.
Json effect(const RwMaterialEffect& effect) {
    Json object = {{"type", effect.type}, {"name", RwMaterialEffect::typeName(effect.type)}};
    switch (effect.type) {
        case RwMaterialEffect::kBumpMap:
            object["coefficient"] = jsonNumber(effect.coefficient);
            object["texture"] = texture(effect.texture);
            object["secondTexture"] = texture(effect.secondTexture);
            break;
        case RwMaterialEffect::kEnvironmentMap:
            object["coefficient"] = jsonNumber(effect.coefficient);
            object["frameBufferAlpha"] = effect.frameBufferAlpha;
            object["texture"] = texture(effect.texture);
            break;
        case RwMaterialEffect::kDualTexture:
            object["sourceBlend"] = effect.sourceBlend;
            object["destinationBlend"] = effect.destinationBlend;
            object["texture"] = texture(effect.texture);
            break;
        // Other types, kNone among them, keep just their type and name.
        default:
            break;
    }
    return object;
}

// Effects are null when the material has no effects section, and otherwise an array of one or two.
// Reflection, specular data and UV animation are told only as present or not; their content is not
// written.
Json material(const RwMaterialSection& material) {
    const ColorRGBA& colour = material.colour;
    Json effects = nullptr;
    if (const RwMaterialEffectsSection* section = material.materialEffects.get()) {
        // Json::array makes this a list even with one element; plain braces around a single value
        // may be taken as the value itself. The first effect goes in whatever its type, while the
        // second is left out when it is kNone.
        effects = Json::array({effect(section->firstEffect)});
        if (section->secondEffect.type != RwMaterialEffect::kNone) {
            effects.push_back(effect(section->secondEffect));
        }
    }
    return {{"colour", {colour.red, colour.green, colour.blue, colour.alpha}},
            {"ambient", jsonNumber(material.ambient)},
            {"specular", jsonNumber(material.specular)},
            {"diffuse", jsonNumber(material.diffuse)},
            {"texture", texture(material.texture)},
            {"effects", effects},
            {"reflection", material.reflection.isPresent()},
            {"specularData", material.specularData.isPresent()},
            {"uvAnimation", material.uvAnimation.isPresent()},
            {"rightToRender", rightToRender(material.rightToRender)}};
}

// Gives one record of the "frames" array from the stored record and its extension. The frame's own
// index is not written: it is the position in that array.
Json frame(const NodeData& record, const RwFrameExtensionSection& extension) {
    // Set to null first, so that a frame without a name still has the key.
    Json object = {{"name", nullptr}};
    if (extension.name.isPresent()) {
        object["name"] = jsonText(nameText(*extension.name));
    }
    object["parent"] = record.parent;
    // Rows 0 to 2 of the matrix are the rotation, one inner array each; row 3 is the translation
    // below.
    Json rotation = Json::array();
    for (int row = 0; row < 3; ++row) {
        rotation.push_back({jsonNumber(record.matrix[row][0]), jsonNumber(record.matrix[row][1]),
                            jsonNumber(record.matrix[row][2])});
    }
    object["rotation"] = rotation;
    object["translation"] = {jsonNumber(record.matrix[3][0]), jsonNumber(record.matrix[3][1]),
                             jsonNumber(record.matrix[3][2])};
    // A frame without animation data keeps "bone" as null and has no "hierarchyEntries". With it,
    // the entry count is written even when it is 0.
    object["bone"] = nullptr;
    if (const RwAnimationSection* bone = extension.animation.get()) {
        object["bone"] = bone->nodeId;
        object["hierarchyEntries"] = bone->hierarchy.getCount();
    }
    return object;
}

// Builds the record from the summary alone, so it needs neither the file nor the vertex arrays.
// Optional parts (skin, extra colours, breakable, opaque data) are set to null first and replaced
// when present, which keeps the keys the same for all geometries apart from those that depend on
// the head.
Json geometry(const DffGeometry& geometry) {
    const RwGeometryLayout& head = geometry.layout;
    Json object;
    // With a Struct head the counts are those stored in the file, which may differ from the sizes
    // of the arrays read. Without one the read sizes stand in, and the morph target, format and
    // native flag keys are missing.
    if (head.hasHead) {
        object["vertices"] = head.vertexCount;
        object["triangles"] = head.triangleCount;
        object["morphTargets"] = head.morphTargetCount;
        object["formatFlags"] = head.formatFlags;
        object["formatFlagNames"] = formatFlagNames(head.formatFlags);
        object["nativeFlags"] = head.nativeFlags;
    } else {
        object["vertices"] = geometry.vertexCount;
        object["triangles"] = geometry.triangleCount;
    }
    object["textureSets"] = geometry.textureSets;
    object["positions"] = geometry.positions;
    object["normals"] = geometry.normals;
    object["prelitColours"] = geometry.prelitColours;
    const RwGeometrySection::BoundingSphere& sphere = geometry.boundingSphere;
    object["boundingSphere"] = {jsonNumber(sphere.x), jsonNumber(sphere.y), jsonNumber(sphere.z),
                                jsonNumber(sphere.radius)};

    const RwMaterialListSection& materials = geometry.materials;
    const int* slots = materials.instances.getData();
    // The slots are copied as stored, in order. With none the range is empty and the key holds an
    // empty array.
    object["materialSlots"] = std::vector<int>(slots, slots + materials.instances.getCount());
    // Made an array before the loop, since a key that is never pushed to would otherwise be null
    // instead of an empty list.
    object["materials"] = Json::array();
    for (uint32_t m = 0; m < materials.getCount(); ++m) {
        object["materials"].push_back(material(materials.at(m)));
    }
    Json splits = Json::array();
    for (const DffSplit& split : geometry.splits) {
        splits.push_back({{"material", split.materialIndex}, {"indices", split.indexCount}});
    }
    // Written even without splits, as an empty list beside the strips flag.
    object["binMesh"] = {{"strips", geometry.strips}, {"splits", splits}};

    object["skin"] = nullptr;
    // The used-bone list is as stored, so it can be empty while "bones" is not 0.
    if (geometry.skinned) {
        object["skin"] = {{"bones", geometry.skinBones},
                          {"usedBones", geometry.usedBones},
                          {"maxWeightsPerVertex", geometry.maxWeightsPerVertex}};
    }
    object["extraVertexColours"] = nullptr;
    if (geometry.extraColours) {
        object["extraVertexColours"] = {{"tag", geometry.extraColourTag},
                                        {"colours", geometry.extraColourCount}};
    }
    object["breakable"] = nullptr;
    if (geometry.breakable) {
        Json entries = Json::array();
        for (const std::string& entry : geometry.breakableEntries) {
            entries.push_back(jsonText(entry));
        }
        object["breakable"] = {{"vertices", geometry.breakableVertices},
                               {"triangles", geometry.breakableTriangles},
                               {"entries", entries}};
    }
    object["opaqueData"] = nullptr;
    // This is the size of the data as a plain number; the bytes themselves are not written.
    if (geometry.opaqueData) {
        object["opaqueData"] = geometry.opaqueDataSize;
    }
    return object;
}

// The frame index is kept beside the record in RwLight, the rest comes from the record; the colour
// is written as three floats, without alpha.
Json light(const RwLight& light) {
    return {{"frame", light.frameIndex},
            {"type", light.record.type},
            {"flags", light.record.flags},
            {"colour",
             {jsonNumber(light.record.red), jsonNumber(light.record.green),
              jsonNumber(light.record.blue)}},
            {"radius", jsonNumber(light.record.radius)},
            {"minusCosAngle", jsonNumber(light.record.minusCosAngle)}};
}

// A geometry's arrays, one element at a time: what one geometry holds may be hundreds of
// megabytes as JSON values.
class GeometryArrays {
  public:
    explicit GeometryArrays(JsonStream& stream) : json(stream) {}

    // Adds an "arrays" member to the object that is open on the stream, so the caller must have
    // opened the geometry's object and must close it afterwards. Positions, normals, colours and
    // triangles are written even when empty, as empty arrays; skin and extra colour keys appear
    // only when the geometry has those parts.
    void put(const RwGeometrySection& geometry) {
        json.open('{', "arrays");
        vectors("positions", geometry.positions);
        vectors("normals", geometry.normals);
        each("prelitColours", geometry.prelitColours, [](const ColorRGBA& colour) {
            return Json::array({colour.red, colour.green, colour.blue, colour.alpha});
        });
        json.open('[', "textureCoordinates");
        // One inner array for each set that has coordinates. An empty set leaves no entry, so the
        // outer array is empty for a geometry without any.
        for (const DataArray<FloatVector<2>>* set : {&geometry.uvMap1, &geometry.uvMap2}) {
            if (set->getCount() != 0) {
                each(nullptr, *set, [](const FloatVector<2>& uv) {
                    return Json::array({jsonNumber(uv.u), jsonNumber(uv.v)});
                });
            }
        }
        json.close(']');
        each("triangles", geometry.triangles, [](const MeshFace& face) {
            return Json::array({face.first, face.second, face.third, face.material});
        });
        // One inner array per split, in the order of "splits" in the summary. An empty split still
        // gives an empty array, which keeps the positions of the two lists in step.
        json.open('[', "binMeshIndices");
        for (uint32_t s = 0; s < geometry.binMesh.getCount(); ++s) {
            each(nullptr, geometry.binMesh.at(s), [](unsigned int index) { return Json(index); });
        }
        json.close(']');
        if (const RwSkinSection* skin = geometry.skin.get()) {
            each("boneIndices", skin->boneIndices, [](const VertexBone<unsigned char>& bones) {
                return Json::array(
                    {bones.values[0], bones.values[1], bones.values[2], bones.values[3]});
            });
            each("boneWeights", skin->boneWeights, [](const VertexBone<float>& weights) {
                return Json::array({jsonNumber(weights.values[0]), jsonNumber(weights.values[1]),
                                    jsonNumber(weights.values[2]), jsonNumber(weights.values[3])});
            });
            each("inverseBoneMatrices", skin->inverseBoneMatrices,
                 [](const StaticVector<float, 16>& matrix) {
                     Json rows = Json::array();
                     for (int row = 0; row < 4; ++row) {
                         // Each row starts four floats after the last: row 2 covers values 8 to
                         // 11.
                         const float* values = matrix.values + 4 * row;
                         rows.push_back({jsonNumber(values[0]), jsonNumber(values[1]),
                                         jsonNumber(values[2]), jsonNumber(values[3])});
                     }
                     return rows;
                 });
        }
        if (const RwExtraVertColourSection* colours = geometry.extraVertColour.get()) {
            each("extraVertexColours", *colours, [](const ColorRGBA& colour) {
                return Json::array({colour.red, colour.green, colour.blue, colour.alpha});
            });
        }
        json.close('}');
    }

  private:
    // An array of `key` (none inside an array), with `element` giving each element's value.
    template <typename Array, typename Element>
    void each(const char* key, const Array& array, Element element) {
        // A null key is for arrays that lie directly in another array, where elements have no
        // names. Each element is turned into a value, written and dropped before the next, so only
        // one is held as JSON at a time.
        json.open('[', key);
        for (uint32_t i = 0; i < array.getCount(); ++i) {
            json.put(element(array.getData()[i]));
        }
        json.close(']');
    }

    void vectors(const char* key, const DataArray<Vertex>& array) {
        each(key, array, [](const Vertex& v) {
            return Json::array({jsonNumber(v.x), jsonNumber(v.y), jsonNumber(v.z)});
        });
    }

    // The report's own stream, not a second one: it knows the nesting that the arrays are written
    // into. It must outlive this object.
    JsonStream& json;
};

class JsonReport final : public DffReport {
  public:
    JsonReport(std::ostream& stream, bool findings, bool arrays)
        : json(stream), out(stream), withFindings(findings), withArrays(arrays) {
        json.open('[');
    }

    void beginFile(const std::string& path, const DffFileHead& head) override {
        json.open('{');
        json.put(pathCharacters(path), "file");
        json.put(head.size, "size");
        if (head.hasHeader) {
            json.put(RwVersion::ofStamp(head.header.version).library(), "version");
            json.put(describeStamp(head.header.version), "versionText");
        }
        json.open('[', "sections");
    }

    void section(const RwSectionEntry& entry, bool hasChildren) override {
        Json object = {{"offset", entry.offset}};
        if (entry.stray) {
            object["stray"] = entry.size;
        } else {
            object["id"] = entry.id;
            object["name"] = rwSectionName(entry.id);
            const char* common = rwSectionCommonName(entry.id);
            object["commonName"] = common != nullptr ? Json(common) : Json(nullptr);
            object["size"] = entry.size;
            object["stamp"] = entry.stamp;
            if (entry.hasText) {
                object["text"] = jsonText(entry.text);
            }
            if (entry.cut) {
                object["cut"] = true;
            }
        }
        if (!hasChildren) {
            json.put(object);
            return;
        }
        json.open('{');
        json.putMembers(object);
        json.open('[', "children");
    }
    void endChildren() override {
        json.close(']');
        json.close('}');
    }

    std::string endFile(const DffDescription& description) override {
        json.close(']');
        std::string unread;
        if (!description.read) {
            json.put(jsonText(description.error), "error");
        } else if (description.dictionary) {
            dictionary(*description.dictionary);
        } else {
            // What cannot be read again ends the clump where it stopped, with its error.
            const size_t depth = json.depth();
            try {
                clump(description);
            } catch (const RsString& message) {
                unread = message.text();
                json.closeTo(depth);
                json.put(jsonText(unread), "error");
            }
        }
        if (withFindings) {
            findings(description.findings);
        }
        json.close('}');
        return unread;
    }

    void failedFile(const std::string& path, const std::string& message,
                    const std::string& cause) override {
        JsonStream::Json failure{{"file", pathCharacters(path)}, {"error", jsonText(message)}};
        if (!cause.empty()) {
            failure["cause"] = jsonText(cause);
        }
        json.put(failure);
    }

    // Needed even when no file was reported, as the outer array is open from construction.
    void finish() override {
        json.close(']');
        out << '\n';
    }

  private:
    void clump(const DffDescription& description) {
        const RwClumpSection& clump = description.clump;
        json.open('[', "frames");
        // The frames are read again from the file, as the inspection dropped them, so the file's
        // stream must still be there. Each is written as it comes, in order, so that its position
        // is the index that atomics and lights refer to.
        description.readFrames(
            [&](uint32_t, const NodeData& record, RwFrameExtensionSection& extension) {
                json.put(frame(record, extension));
            });
        json.close(']');
        json.open('[', "geometries");
        // With arrays, each geometry is read again and its record is the summary's members
        // followed by "arrays" in the same object. Without them the kept summaries are enough and
        // the geometries are not read a second time.
        if (withArrays) {
            GeometryArrays arrays(json);
            description.readGeometries([&](uint32_t index, RwGeometrySection& read) {
                json.open('{');
                // The index is the position in the geometry list, which is also the order of the
                // summaries.
                json.putMembers(geometry(description.geometries.at(index)));
                arrays.put(read);
                json.close('}');
            });
        } else {
            for (const DffGeometry& each : description.geometries) {
                json.put(geometry(each));
            }
        }
        json.close(']');
        json.open('[', "atomics");
        for (uint32_t i = 0; i < clump.atomics.getCount(); ++i) {
            const RwAtomicSection& atomic = clump.atomics.getData()[i];
            // The first two values of an atomic are its frame and geometry indices, written as
            // stored even when they point past the lists above.
            json.put({{"frame", atomic.at(0)},
                      {"geometry", atomic.at(1)},
                      {"rightToRender", rightToRender(atomic.rightToRender)}});
        }
        json.close(']');
        json.open('[', "lights");
        for (uint32_t i = 0; i < clump.lights.getCount(); ++i) {
            json.put(light(clump.lights.getData()[i]));
        }
        json.close(']');
        // Only a count, since the cameras are skipped when the clump is read.
        json.put(description.cameraCount, "cameras");
        const auto* data = clump.binaryData.get();
        // The size of the clump's opaque data, or null when it has none.
        json.put(data != nullptr ? Json(data->getCount()) : Json(nullptr), "opaqueData");
    }

    void dictionary(const RwTextureDictionarySection& dictionary) {
        json.put(dictionary.deviceId, "device");
        json.open('[', "textures");
        for (const RwTextureNativeSection& texture : dictionary.textures) {
            json.put(textureJson(texture));
        }
        json.close(']');
    }

    // When findings are asked for, the key is there even if nothing was found, as an empty array.
    // They keep the order in which the inspection added them.
    void findings(const std::vector<RwFinding>& findings) {
        json.open('[', "findings");
        for (const RwFinding& finding : findings) {
            json.put({{"severity", finding.error ? "error" : "warning"},
                      {"text", jsonText(finding.text)}});
        }
        json.close(']');
    }

    JsonStream json;
    // The same stream that json writes to, kept for the newline after the last bracket.
    std::ostream& out;
    bool withFindings;
    bool withArrays;
};

}  // namespace

// The report keeps a reference to `out`, which must outlive it.
std::unique_ptr<DffReport> makeJsonReport(std::ostream& out, bool findings, bool arrays) {
    return std::make_unique<JsonReport>(out, findings, arrays);
}

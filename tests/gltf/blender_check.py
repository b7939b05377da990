# What Blender makes of our glTF files, run by check_gltf.sh inside a headless Blender:
#
#   blender -b --factory-startup --python blender_check.py -- inspect FILE.glb...
#       imports each file on its own and compares what Blender holds with what the file
#       says: a mesh object per node with a mesh, with the vertices and faces of its
#       primitives; an armature whose bones are the skin's joints with their parents; the
#       vertex groups of the skinned meshes. Prints one line per file, and exits with 1 when
#       any differs.
#   blender ... -- counts EXPECTATIONS.json FILE.glb...
#       imports each file on its own and compares its mesh objects, vertices, faces and
#       bones, and the box around its vertices, with what dff_expectations worked out from
#       the .dff of the same name; exits with 1 when any differs.
#   blender ... -- textures FILE.glb|FILE.gltf...
#       imports each file on its own and compares the pictures of its materials with what the
#       file holds: each material whose base colour is a texture gets, in Blender, a base
#       colour drawn from an image of the size its PNG bytes state, whose pixels Blender
#       decodes to that many, not all black; exits with 1 when any differs.
#   blender ... -- render FILE.glb PICTURE.png SILHOUETTE.png DOCS.png
#       renders the file seen from the front (along -Z of glTF, as dffrender --view front
#       looks), compares its silhouette with that of PICTURE.png (dffrender's, on a
#       transparent background) and exits with 1 when they overlap in less than 95% of the
#       pixels either covers; writes the silhouettes side by side to SILHOUETTE.png and a
#       shaded picture of the model as Blender shows it to DOCS.png.
import json
import math
import os
import struct
import sys
import urllib.parse

import bpy
import numpy

# Debian 12: Blender 3.4's glTF importer still names numpy.bool, which its numpy 1.24 dropped.
if not hasattr(numpy, "bool"):
    numpy.bool = bool

SIZE = 512
OVERLAP = 0.95


def read_glb(path):
    """The JSON and the binary chunk of a .glb."""
    with open(path, "rb") as f:
        data = f.read()
    magic, version, length = struct.unpack_from("<4sII", data, 0)
    assert magic == b"glTF" and version == 2 and length == len(data), path
    json_length, json_type = struct.unpack_from("<II", data, 12)
    document = json.loads(data[20:20 + json_length])
    binary = b""
    if 20 + json_length < len(data):
        bin_length, _ = struct.unpack_from("<II", data, 20 + json_length)
        binary = data[28 + json_length:28 + json_length + bin_length]
    return document, binary


def read_asset(path):
    """The JSON and the buffer of a .glb, or of a .gltf and the .bin it names."""
    if path.endswith(".glb"):
        return read_glb(path)
    with open(path) as f:
        document = json.load(f)
    binary = b""
    if document.get("buffers"):
        uri = urllib.parse.unquote(document["buffers"][0]["uri"])
        with open(os.path.join(os.path.dirname(path), uri), "rb") as f:
            binary = f.read()
    return document, binary


def indices_of(document, binary, accessor_index):
    accessor = document["accessors"][accessor_index]
    view = document["bufferViews"][accessor["bufferView"]]
    kind = {5121: "B", 5123: "H", 5125: "I"}[accessor["componentType"]]
    start = view.get("byteOffset", 0) + accessor.get("byteOffset", 0)
    return struct.unpack_from("<%d%s" % (accessor["count"], kind), binary, start)


def expected(document, binary):
    """What Blender should hold: meshes as (vertices, faces, vertex groups), bones."""
    nodes = document.get("nodes", [])
    parents = {}
    for index, node in enumerate(nodes):
        for child in node.get("children", []):
            parents[child] = index
    meshes = []
    for node in nodes:
        if "mesh" not in node:
            continue
        vertices = faces = 0
        for primitive in document["meshes"][node["mesh"]]["primitives"]:
            indices = indices_of(document, binary, primitive["indices"])
            # Blender makes each primitive's vertices its own.
            vertices += len(set(indices))
            faces += len(indices) // 3
        groups = []
        if "skin" in node:
            joints = document["skins"][node["skin"]]["joints"]
            groups = sorted(nodes[j].get("name", "") for j in joints)
        meshes.append((vertices, faces, groups))
    bones = {}
    for skin in document.get("skins", []):
        joints = set(skin["joints"])
        for joint in joints:
            parent = parents.get(joint)
            while parent is not None and parent not in joints:
                parent = parents.get(parent)
            bones[nodes[joint].get("name", "")] = (
                nodes[parent].get("name", "") if parent is not None else None)
    return sorted(meshes), bones


def imported(path):
    bpy.ops.wm.read_factory_settings(use_empty=True)
    bpy.ops.import_scene.gltf(filepath=path)
    meshes = []
    bones = {}
    for o in bpy.data.objects:
        if o.type == "MESH":
            groups = sorted(g.name for g in o.vertex_groups)
            meshes.append((len(o.data.vertices), len(o.data.polygons), groups))
        elif o.type == "ARMATURE":
            for bone in o.data.bones:
                bones[bone.name] = bone.parent.name if bone.parent else None
    return sorted(meshes), bones


def inspect(paths):
    failed = 0
    for path in paths:
        document, binary = read_glb(path)
        want = expected(document, binary)
        have = imported(path)
        if want == have:
            meshes, bones = have
            print("%s: %d meshes, %d vertices, %d faces, %d bones" % (
                path, len(meshes), sum(m[0] for m in meshes), sum(m[1] for m in meshes),
                len(bones)))
        else:
            failed += 1
            print("%s: Blender holds %s, the file says %s" % (path, have, want))
    return 1 if failed else 0


def counts(expectations, paths):
    """Each file's import against what its .dff says (dff_expectations), by the file's stem:
    its mesh objects, vertices, faces and bones, and the box around its vertices where Blender
    puts them, within 1e-4 of its size of where RenderWare puts them."""
    def stem(path):
        # ".dff", the file of a model without a name, has the stem "".
        return os.path.basename(path)[:-len(".glb")]

    with open(expectations) as f:
        wanted = {stem(k): v for k, v in json.load(f).items()}
    failed = 0
    worst = 0.0
    for path in paths:
        want = wanted[stem(path)]
        bpy.ops.wm.read_factory_settings(use_empty=True)
        bpy.ops.import_scene.gltf(filepath=path)
        depsgraph = bpy.context.evaluated_depsgraph_get()
        have = {"meshes": 0, "vertices": 0, "faces": 0, "bones": 0}
        low = [math.inf] * 3
        high = [-math.inf] * 3
        for o in bpy.data.objects:
            if o.type == "MESH":
                have["meshes"] += 1
                have["vertices"] += len(o.data.vertices)
                have["faces"] += len(o.data.polygons)
                mesh = o.evaluated_get(depsgraph).to_mesh()
                for v in mesh.vertices:
                    # Blender's +Z up is glTF's +Y: (x, y, z) of Blender is (x, -z, y) of glTF.
                    x, y, z = o.matrix_world @ v.co
                    for i, value in enumerate((x, z, -y)):
                        low[i] = min(low[i], value)
                        high[i] = max(high[i], value)
            elif o.type == "ARMATURE":
                have["bones"] += len(o.data.bones)
        problems = ["%s %d, the .dff %d" % (k, have[k], want[k]) for k in have if have[k] != want[k]]
        if want["meshes"]:
            size = max(max(want["high"][i] - want["low"][i] for i in range(3)), 1e-6)
            off = max(max(abs(low[i] - want["low"][i]), abs(high[i] - want["high"][i]))
                      for i in range(3)) / size
            worst = max(worst, off)
            if off > 1e-4:
                problems.append("the vertices' box off by %.2g of its size" % off)
        if problems:
            failed += 1
            print("%s: Blender holds %s" % (path, "; ".join(problems)))
        else:
            print("%s: as the .dff: %d meshes, %d vertices, %d faces, %d bones" % (
                path, have["meshes"], have["vertices"], have["faces"], have["bones"]))
    print("the vertices' boxes are at most %.2g of their size from RenderWare's" % worst)
    return 1 if failed else 0


def images_upstream(socket):
    """The images of the image texture nodes that feed a node socket, through any nodes."""
    found = []
    for link in socket.links:
        node = link.from_node
        if node.type == "TEX_IMAGE" and node.image is not None:
            found.append(node.image)
        for upstream in node.inputs:
            found += images_upstream(upstream)
    return found


def textures(paths):
    """Each textured material of each file, as Blender imports it: its base colour drawn from
    an image of the size the file's PNG bytes state, with as many decoded pixels, not all
    black."""
    failed = 0
    for path in paths:
        document, binary = read_asset(path)
        want = []
        for material in document.get("materials", []):
            texture = material.get("pbrMetallicRoughness", {}).get("baseColorTexture")
            if texture is None:
                continue
            image = document["images"][document["textures"][texture["index"]]["source"]]
            if "uri" in image:
                uri = urllib.parse.unquote(image["uri"])
                with open(os.path.join(os.path.dirname(path), uri), "rb") as f:
                    png, start = f.read(24), 0
            else:
                png, start = binary, document["bufferViews"][image["bufferView"]].get("byteOffset", 0)
            # The PNG header chunk's width and height, big-endian, 16 bytes in.
            want.append(struct.unpack_from(">II", png, start + 16))
        bpy.ops.wm.read_factory_settings(use_empty=True)
        bpy.ops.import_scene.gltf(filepath=path)
        have = []
        problems = []
        for material in bpy.data.materials:
            if not material.use_nodes:
                continue
            for node in material.node_tree.nodes:
                if node.type != "BSDF_PRINCIPLED":
                    continue
                for image in images_upstream(node.inputs["Base Color"]):
                    width, height = image.size
                    have.append((width, height))
                    pixels = numpy.array(image.pixels[:])
                    if pixels.size != width * height * 4:
                        problems.append("%s: %d values decoded of %d x %d pixels" % (
                            material.name, pixels.size, width, height))
                    elif not pixels.reshape(-1, 4)[:, :3].any():
                        problems.append("%s: its picture is black" % material.name)
        if sorted(have) != sorted(want):
            problems.append("pictures of %s, the file's %s" % (sorted(have), sorted(want)))
        if problems or not want:
            failed += 1
            print("%s: %s" % (path, "; ".join(problems) or "no textured material"))
        else:
            print("%s: %d textured materials as the file holds them" % (path, len(want)))
    return 1 if failed else 0


def silhouette(path):
    """Where a picture covers anything, cut to the box around it and scaled to SIZE."""
    image = bpy.data.images.load(path)
    width, height = image.size
    alpha = numpy.array(image.pixels[:]).reshape(height, width, 4)[:, :, 3] > 0.5
    rows = numpy.where(alpha.any(axis=1))[0]
    columns = numpy.where(alpha.any(axis=0))[0]
    box = alpha[rows[0]:rows[-1] + 1, columns[0]:columns[-1] + 1]
    # The longer side fills the square, centred, so both pictures keep their proportions.
    side = max(box.shape)
    square = numpy.zeros((side, side), dtype=bool)
    top = (side - box.shape[0]) // 2
    left = (side - box.shape[1]) // 2
    square[top:top + box.shape[0], left:left + box.shape[1]] = box
    picks = (numpy.arange(SIZE) * side) // SIZE
    return square[numpy.ix_(picks, picks)]


def render(path, picture, silhouettes, docs):
    bpy.ops.wm.read_factory_settings(use_empty=True)
    bpy.ops.import_scene.gltf(filepath=path)
    scene = bpy.context.scene
    # glTF's +Y up is Blender's +Z; its -Z view is Blender's front view, along +Y.
    points = []
    for o in scene.objects:
        if o.type == "MESH":
            depsgraph = bpy.context.evaluated_depsgraph_get()
            mesh = o.evaluated_get(depsgraph).to_mesh()
            points += [o.matrix_world @ v.co for v in mesh.vertices]
    low = [min(p[i] for p in points) for i in range(3)]
    high = [max(p[i] for p in points) for i in range(3)]
    centre = [(low[i] + high[i]) / 2 for i in range(3)]
    radius = max(high[i] - low[i] for i in range(3))

    camera_data = bpy.data.cameras.new("camera")
    camera_data.type = "ORTHO"
    camera_data.ortho_scale = radius * 1.2
    camera = bpy.data.objects.new("camera", camera_data)
    scene.collection.objects.link(camera)
    scene.camera = camera
    scene.render.engine = "CYCLES"
    scene.cycles.device = "CPU"
    # No date, render time or file name in the picture's text chunks: docs/ changes only when
    # the picture does.
    for stamp in ("date", "time", "render_time", "frame", "frame_range", "memory", "hostname",
                  "camera", "lens", "scene", "marker", "filename", "sequencer_strip"):
        setattr(scene.render, "use_stamp_" + stamp, False)
    scene.cycles.samples = 16
    # Debian builds Blender without OpenImageDenoise.
    scene.cycles.use_denoising = False
    scene.render.resolution_x = scene.render.resolution_y = SIZE
    scene.render.film_transparent = True
    scene.render.image_settings.file_format = "PNG"
    scene.render.image_settings.color_mode = "RGBA"
    world = bpy.data.worlds.new("world")
    world.color = (0.8, 0.8, 0.8)
    scene.world = world

    camera.location = (centre[0], centre[1] - 4 * radius, centre[2])
    camera.rotation_euler = (math.pi / 2, 0.0, 0.0)
    front = bpy.app.tempdir + "front.png"
    scene.render.filepath = front
    bpy.ops.render.render(write_still=True)

    ours = silhouette(picture)
    theirs = silhouette(front)
    both = numpy.logical_and(ours, theirs).sum()
    either = numpy.logical_or(ours, theirs).sum()
    overlap = both / either
    side_by_side = numpy.concatenate([ours, theirs], axis=1).astype(numpy.float32)
    image = bpy.data.images.new("silhouettes", 2 * SIZE, SIZE, alpha=True)
    pixels = numpy.stack([side_by_side] * 3 + [numpy.ones_like(side_by_side)], axis=2)
    image.pixels[:] = pixels.ravel()
    image.filepath_raw = silhouettes
    image.file_format = "PNG"
    image.save()
    print("%s: the silhouettes of Blender's and dffrender's front views overlap in %.1f%% "
          "of the pixels" % (path, 100 * overlap))

    # The picture of the README: from the front, right and above, with a sun.
    sun_data = bpy.data.lights.new("sun", "SUN")
    sun_data.energy = 3.0
    sun = bpy.data.objects.new("sun", sun_data)
    sun.rotation_euler = (math.radians(50), 0.0, math.radians(30))
    scene.collection.objects.link(sun)
    distance = 4 * radius
    camera.location = (centre[0] + distance * 0.5, centre[1] - distance * 0.8,
                       centre[2] + distance * 0.45)
    direction = [centre[i] - camera.location[i] for i in range(3)]
    camera.rotation_euler = (
        math.atan2(math.hypot(direction[0], direction[1]), -direction[2]), 0.0,
        math.atan2(direction[1], direction[0]) - math.pi / 2)
    scene.render.filepath = docs
    bpy.ops.render.render(write_still=True)
    return 0 if overlap >= OVERLAP else 1


def main():
    argv = sys.argv[sys.argv.index("--") + 1:]
    if argv[0] == "inspect":
        return inspect(argv[1:])
    if argv[0] == "render":
        return render(*argv[1:])
    if argv[0] == "counts":
        return counts(argv[1], argv[2:])
    if argv[0] == "textures":
        return textures(argv[1:])
    print("usage: blender_check.py inspect FILE... | counts EXPECTATIONS FILE... | "
          "textures FILE... | render FILE PICTURE SILHOUETTE DOCS")
    return 2


sys.exit(main())

"""The two enemies (stalker.glb, warden.glb), rigged and animated, and the stone figure that watches the
player (figure.glb).

A body is the Skin modifier's hull over a skeleton of vertices and edges, smoothed once; the armature's bones
run along the same edges and weigh the hull automatically (at most four bones a vertex, normalised). The eyes
glow, so a face reads in the dark. Each clip is one action on its own NLA track, exported as one glTF
animation of the same name: "Idle", "Walk", "Run", "Attack" and "Search" (a look around). Feet stand at
y = 0 and the figure faces +Z.
"""

import math

import bmesh
import bpy
from mathutils import Matrix, Quaternion, Vector

import bake
from shapes import map_uv, revolve, sphere_profile, to_blender

FPS = 30

# Bones: name, parent, head joint, tail joint. Sides are mirrored from the ".L" joints.
BONES = [
    ("Hips", None, "hips", "spine"),
    ("Spine", "Hips", "spine", "chest"),
    ("Chest", "Spine", "chest", "neck"),
    ("Neck", "Chest", "neck", "head"),
    ("Head", "Neck", "head", "crown"),
    ("Clavicle.L", "Chest", "neck", "shoulder.L"),
    ("UpperArm.L", "Clavicle.L", "shoulder.L", "elbow.L"),
    ("Forearm.L", "UpperArm.L", "elbow.L", "wrist.L"),
    ("Hand.L", "Forearm.L", "wrist.L", "fingers.L"),
    ("Thigh.L", "Hips", "hip.L", "knee.L"),
    ("Shin.L", "Thigh.L", "knee.L", "ankle.L"),
    ("Foot.L", "Shin.L", "ankle.L", "toe.L"),
]
# The hull's edges: the bones', and the pelvis that joins the hips to each leg.
EXTRA_EDGES = [("hips", "hip.L")]


def mirrored(items):
    out = list(items)
    for item in items:
        if any(".L" in str(part) for part in item):
            out.append(tuple(part.replace(".L", ".R") if isinstance(part, str) else part for part in item))
    return out


def full_joints(joints):
    out = dict(joints)
    for name, (x, y, z, r) in joints.items():
        if name.endswith(".L"):
            out[name.replace(".L", ".R")] = (-x, y, z, r)
    return out


# ---- the body ---------------------------------------------------------------------------------------------


def skin_body(name, joints, clothes):
    """The smoothed Skin hull over the joints, box-mapped, with `clothes` (a material) on faces between the
    heights given."""
    names = list(joints)
    data = bpy.data.meshes.new(f"{name}-skeleton")
    edges = [(names.index(a), names.index(b)) for _, _, a, b in mirrored(BONES)]
    edges += [(names.index(a), names.index(b)) for a, b in mirrored(EXTRA_EDGES)]
    data.from_pydata([to_blender(*joints[n][:3]) for n in names], edges, [])
    skeleton = bpy.data.objects.new(f"{name}-skeleton", data)
    bpy.context.scene.collection.objects.link(skeleton)
    bpy.context.view_layer.objects.active = skeleton
    bpy.ops.object.modifier_add(type="SKIN")
    for i, n in enumerate(names):
        radius = joints[n][3]
        data.skin_vertices[0].data[i].radius = radius if isinstance(radius, tuple) else (radius, radius)
    skeleton.modifiers["Skin"].use_smooth_shade = True
    subdivide = skeleton.modifiers.new("Smooth", "SUBSURF")
    subdivide.levels = 1
    evaluated = skeleton.evaluated_get(bpy.context.evaluated_depsgraph_get())
    hull = bpy.data.meshes.new_from_object(evaluated)
    hull.name = name
    bpy.data.objects.remove(skeleton)
    bpy.data.meshes.remove(data)
    return hull


def dress(hull, skin, clothes, band):
    """Materials and UVs: skin everywhere, clothes on the faces whose middle lies within the band (lowest and
    highest height, and half its width: the torso and thighs, not the arms)."""
    bm = bmesh.new()
    bm.from_mesh(hull)
    uv = bm.loops.layers.uv.new("UVMap")
    for face in bm.faces:
        middle = face.calc_center_median()
        clothed = clothes and band[0] < middle.z < band[1] and abs(middle.x) < band[2]
        face.material_index = 1 if clothed else 0
        face.smooth = True
    for index, material in enumerate((skin, clothes)[:2 if clothes else 1]):
        map_uv([f for f in bm.faces if f.material_index == index], uv, material)
    bm.to_mesh(hull)
    bm.free()
    hull.materials.append(bake.material(skin))
    if clothes:
        hull.materials.append(bake.material(clothes))


def add_face(hull, face, group):
    """Glowing eyes and a dark mouth, weighted wholly to the head bone."""
    bm = bmesh.new()
    bm.from_mesh(hull)
    deform = bm.verts.layers.deform.verify()
    for material, center, radius, scale in face:
        index = len(hull.materials)
        hull.materials.append(bake.material(material))
        made = revolve(bm, sphere_profile(radius, 6), 10, scale)
        bmesh.ops.translate(bm, vec=to_blender(*center), verts=made)
        for vert in made:
            vert[deform][group] = 1.0
            for f in vert.link_faces:
                f.material_index = index
                f.smooth = True
    bmesh.ops.triangulate(bm, faces=bm.faces, quad_method="FIXED", ngon_method="EAR_CLIP")
    bm.to_mesh(hull)
    bm.free()


def set_normals(hull):
    """Normals summed in a fixed order, over the smooth faces at each vertex (a flat face keeps its own):
    Blender's own sum runs on threads and differs in its last bits from run to run, and so would the file."""
    sums = [Vector((0, 0, 0)) for _ in hull.vertices]
    for polygon in hull.polygons:
        if polygon.use_smooth:
            weighted = polygon.normal * polygon.area
            for index in polygon.vertices:
                sums[index] += weighted
    loops = [None] * len(hull.loops)
    for polygon in hull.polygons:
        for index in polygon.loop_indices:
            normal = sums[hull.loops[index].vertex_index] if polygon.use_smooth else polygon.normal
            loops[index] = tuple(round(c, 4) for c in normal.normalized())
    hull.use_auto_smooth = True
    hull.normals_split_custom_set(loops)


# ---- the rig ----------------------------------------------------------------------------------------------


def armature(name, joints):
    data = bpy.data.armatures.new(f"{name} Rig")
    rig = bpy.data.objects.new(f"{name} Rig", data)
    bpy.context.scene.collection.objects.link(rig)
    bpy.context.view_layer.objects.active = rig
    bpy.ops.object.mode_set(mode="EDIT")
    for bone, parent, head, tail in mirrored(BONES):
        edit = data.edit_bones.new(bone)
        edit.head = to_blender(*joints[head][:3])
        edit.tail = to_blender(*joints[tail][:3])
        edit.roll = 0.0
        if parent:
            edit.parent = data.edit_bones[parent]
    bpy.ops.object.mode_set(mode="OBJECT")
    return rig


def bind(body, rig):
    """Automatic weights, then at most four bones a vertex, normalised."""
    bpy.ops.object.select_all(action="DESELECT")
    body.select_set(True)
    rig.select_set(True)
    bpy.context.view_layer.objects.active = rig
    bpy.ops.object.parent_set(type="ARMATURE_AUTO")
    bpy.context.view_layer.objects.active = body
    bpy.ops.object.vertex_group_limit_total(group_select_mode="ALL", limit=4)
    bpy.ops.object.vertex_group_normalize_all(group_select_mode="ALL", lock_active=False)


# ---- clips ------------------------------------------------------------------------------------------------

# A pose: bone -> list of (game axis, degrees) turns, and "lift" and "lean" moves of the hips (metres).
# Game axes: x across the body (a turn of -x swings a limb forward), y up (yaw), z forward (roll).


def pose_bone_rotation(rig, bone, turns):
    rest = rig.data.bones[bone].matrix_local.to_quaternion()
    turn = Quaternion()
    for axis, degrees in turns:
        game = {"x": (1, 0, 0), "y": (0, 1, 0), "z": (0, 0, 1)}[axis]
        turn = Quaternion(to_blender(*game), math.radians(degrees)) @ turn
    return rest.inverted() @ turn @ rest


def key_clip(rig, name, seconds, pose_at, style):
    action = bpy.data.actions.new(name)
    rig.animation_data_create()
    rig.animation_data.action = action
    frames = max(2, round(seconds * FPS))
    for frame in range(frames + 1):
        pose = pose_at(frame / frames, style)
        for bone in rig.pose.bones:
            bone.rotation_mode = "QUATERNION"
            bone.rotation_quaternion = pose_bone_rotation(rig, bone.name, pose.get(bone.name, []))
            bone.keyframe_insert("rotation_quaternion", frame=frame + 1)
        hips = rig.pose.bones["Hips"]
        rest = rig.data.bones["Hips"].matrix_local.to_3x3().inverted()
        hips.location = rest @ to_blender(0, pose.get("lift", 0.0), pose.get("lean", 0.0))
        hips.keyframe_insert("location", frame=frame + 1)
    rig.animation_data.action = None
    track = rig.animation_data.nla_tracks.new()
    track.name = name
    track.strips.new(name, 1, action)


def sided(pose, bone, left, right):
    pose.setdefault(f"{bone}.L", []).extend(left)
    pose.setdefault(f"{bone}.R", []).extend(right)


def base_pose(style):
    pose = {"Neck": [("x", style["hunch"])], "Head": [("z", style["tilt"])]}
    sided(pose, "UpperArm", [("z", -style["arms_out"]), ("x", -style["reach"])],
          [("z", style["arms_out"]), ("x", -style["reach"])])
    sided(pose, "Forearm", [("x", -style["elbow"])], [("x", -style["elbow"])])
    sided(pose, "Hand", [("x", -15)], [("x", -15)])
    return pose


def stride(t, style, swing, knee, arm, bob, lean):
    pose = base_pose(style)
    p = math.tau * t
    sided(pose, "Thigh", [("x", -swing * math.sin(p))], [("x", swing * math.sin(p))])
    sided(pose, "Shin", [("x", knee * max(0.0, math.sin(p + 1.2)))], [("x", knee * max(0.0, -math.sin(p + 1.2)))])
    sided(pose, "Foot", [("x", -10 * math.sin(p))], [("x", 10 * math.sin(p))])
    sided(pose, "UpperArm", [("x", arm * math.sin(p))], [("x", -arm * math.sin(p))])
    pose["Spine"] = [("x", lean), ("y", 6 * math.sin(p))]
    pose["Chest"] = [("y", -8 * math.sin(p))]
    pose["lift"] = -bob * abs(math.cos(p))
    return pose


def idle(t, style):
    pose = base_pose(style)
    breath = math.sin(math.tau * t)
    pose["Chest"] = [("x", 2 * breath)]
    pose["Head"] = [("z", style["tilt"] + 4 * math.sin(math.tau * t + 1)), ("y", 6 * math.sin(math.tau * t))]
    sided(pose, "UpperArm", [("z", -2 * breath)], [("z", 2 * breath)])
    pose["lift"] = -0.01 * (1 + breath)
    return pose


def walk(t, style):
    return stride(t, style, 24, 40, 18, 0.04, 6)


def run(t, style):
    pose = stride(t, style, 38, 70, 45, 0.07, 22)
    sided(pose, "Forearm", [("x", -50)], [("x", -50)])
    return pose


def attack(t, style):
    """Rears up with both arms, lunges and strikes down, then recovers."""
    def ease(a, b):
        x = min(max((t - a) / (b - a), 0.0), 1.0)
        return x * x * (3 - 2 * x)
    rear = ease(0.0, 0.3) - ease(0.3, 0.5)
    strike = ease(0.3, 0.5) - ease(0.65, 1.0)
    pose = base_pose(style)
    raise_arms = -150 * rear - 70 * strike
    sided(pose, "UpperArm", [("x", raise_arms), ("z", -25 * rear)], [("x", raise_arms), ("z", 25 * rear)])
    sided(pose, "Forearm", [("x", -40 * rear)], [("x", -40 * rear)])
    pose["Spine"] = [("x", -12 * rear + 28 * strike)]
    pose["Chest"] = [("x", 15 * strike)]
    pose["Head"] = [("x", 15 * rear - 20 * strike), ("z", style["tilt"])]
    sided(pose, "Thigh", [("x", -25 * strike)], [("x", 20 * strike)])
    sided(pose, "Shin", [("x", 30 * strike)], [("x", 10 * strike)])
    pose["lean"] = 0.35 * strike
    pose["lift"] = -0.08 * strike
    return pose


def search(t, style):
    """Stands hunched and turns its head and shoulders slowly one way, then the other."""
    pose = base_pose(style)
    look = math.sin(math.tau * t)
    pose["Spine"] = [("x", 10), ("y", 20 * look)]
    pose["Neck"] = [("x", style["hunch"] + 10), ("y", 25 * look)]
    pose["Head"] = [("y", 30 * look), ("z", style["tilt"] - 10 * look)]
    sided(pose, "Thigh", [("x", -12)], [("x", -12)])
    sided(pose, "Shin", [("x", 24)], [("x", 24)])
    pose["lift"] = -0.05
    return pose


CLIPS = [("Idle", 2.0, idle), ("Walk", 1.0, walk), ("Run", 0.6, run), ("Attack", 1.5, attack),
         ("Search", 3.0, search)]


def enemy(name, joints, style, skin, clothes, band, face):
    joints = full_joints(joints)
    bpy.context.scene.render.fps = FPS
    hull = skin_body(name, joints, clothes)
    dress(hull, skin, clothes, band)
    body = bpy.data.objects.new(name, hull)
    bpy.context.scene.collection.objects.link(body)
    rig = armature(name, joints)
    bind(body, rig)
    add_face(hull, face, body.vertex_groups["Head"].index)
    set_normals(hull)
    for clip, seconds, pose_at in CLIPS:
        key_clip(rig, clip, seconds, pose_at, style)
    bpy.context.scene.frame_start, bpy.context.scene.frame_end = 1, round(3.0 * FPS) + 1


# ---- the two enemies --------------------------------------------------------------------------------------

# joint: (x, y, z, radius); a tuple radius is (across, front to back)
STALKER = {
    "hips": (0, 1.05, 0, (0.15, 0.1)), "spine": (0, 1.3, 0.0, (0.12, 0.08)), "chest": (0, 1.55, 0.02, (0.16, 0.1)),
    "neck": (0, 1.8, 0.06, 0.05), "head": (0, 1.9, 0.1, 0.1), "crown": (0, 2.12, 0.1, 0.11),
    "shoulder.L": (0.2, 1.74, 0.03, 0.05), "elbow.L": (0.26, 1.3, 0.05, 0.035), "wrist.L": (0.3, 0.88, 0.08, 0.03),
    "fingers.L": (0.31, 0.62, 0.1, 0.025),
    "hip.L": (0.1, 1.0, 0, 0.07), "knee.L": (0.11, 0.55, 0.03, 0.045), "ankle.L": (0.11, 0.08, 0, 0.035),
    "toe.L": (0.12, 0.02, 0.2, 0.03),
}
STALKER_STYLE = {"hunch": 15, "tilt": 18, "arms_out": 6, "reach": 12, "elbow": 10}
WARDEN = {
    "hips": (0, 0.95, 0, (0.24, 0.17)), "spine": (0, 1.2, 0.05, (0.27, 0.2)), "chest": (0, 1.45, 0.14, (0.32, 0.22)),
    "neck": (0, 1.6, 0.24, 0.11), "head": (0, 1.66, 0.3, 0.13), "crown": (0, 1.86, 0.32, 0.13),
    "shoulder.L": (0.36, 1.55, 0.12, 0.12), "elbow.L": (0.46, 1.15, 0.14, 0.09), "wrist.L": (0.48, 0.8, 0.18, 0.07),
    "fingers.L": (0.5, 0.58, 0.22, 0.08),
    "hip.L": (0.16, 0.92, 0, 0.13), "knee.L": (0.19, 0.5, 0.05, 0.1), "ankle.L": (0.19, 0.08, 0, 0.07),
    "toe.L": (0.2, 0.03, 0.2, 0.06),
}
WARDEN_STYLE = {"hunch": 25, "tilt": -6, "arms_out": 14, "reach": 20, "elbow": 25}


def stalker():
    eyes = [("Red Eyes", (x, 1.98, 0.19), 0.022, (1.3, 0.7, 0.6)) for x in (-0.045, 0.045)]
    mouth = [("Black", (0, 1.88, 0.18), 0.04, (1.0, 1.4, 0.5))]
    enemy("Stalker", STALKER, STALKER_STYLE, "Pale Skin", "Rags", (0.75, 1.25, 0.2), eyes + mouth)


def warden():
    eyes = [("Yellow Eyes", (x, 1.74, 0.42), 0.026, (1.2, 0.8, 0.6)) for x in (-0.06, 0.06)]
    mouth = [("Teeth", (0, 1.62, 0.41), 0.05, (1.4, 0.5, 0.5))]
    enemy("Warden", WARDEN, WARDEN_STYLE, "Charred Skin", "Rags", (0.4, 1.5, 0.34), eyes + mouth)


# ---- the watching figure ----------------------------------------------------------------------------------

FIGURE = {
    "hips": (0, 0.9, 0, (0.2, 0.15)), "spine": (0, 1.15, 0, (0.17, 0.12)), "chest": (0, 1.35, 0.02, (0.19, 0.13)),
    "neck": (0, 1.5, 0.03, 0.06), "head": (0, 1.56, 0.04, 0.1), "crown": (0, 1.72, 0.03, 0.1),
    "shoulder.L": (0.19, 1.44, 0.02, 0.06), "elbow.L": (0.2, 1.3, 0.2, 0.05), "wrist.L": (0.08, 1.52, 0.15, 0.04),
    "fingers.L": (0.03, 1.6, 0.14, 0.035),
    "hip.L": (0.1, 0.86, 0, 0.09), "knee.L": (0.1, 0.48, 0.02, 0.07), "ankle.L": (0.1, 0.1, 0, 0.05),
    "toe.L": (0.1, 0.03, 0.15, 0.045),
}
# The level's figure draws a capsule scaled to 0.6 x 0.85 x 0.6 and lifted 0.85 m: the statue is made in
# that capsule's own space.
FIGURE_BODY = {"scale": (0.6, 0.85, 0.6), "lift": 0.85}


def watching_figure():
    """A statue that hides its face in its hands, on a robe that falls to a plinth."""
    hull = skin_body("Watching Figure", full_joints(FIGURE), None)
    dress(hull, "Stone", None, None)
    bm = bmesh.new()
    bm.from_mesh(hull)
    robe = bmesh.ops.create_cone(bm, cap_ends=True, segments=20, radius1=0.3, radius2=0.17, depth=1.0)["verts"]
    bmesh.ops.translate(bm, vec=Vector((0, 0, 0.6)), verts=robe)
    plinth = bmesh.ops.create_cube(bm, size=1.0)["verts"]
    bmesh.ops.scale(bm, vec=Vector((0.6, 0.6, 0.1)), verts=plinth)
    bmesh.ops.translate(bm, vec=Vector((0, 0, 0.05)), verts=plinth)
    uv = bm.loops.layers.uv.active
    new = set(robe) | set(plinth)
    added = [f for f in bm.faces if any(v in new for v in f.verts)]
    map_uv(added, uv, "Stone")
    sx, sy, sz = FIGURE_BODY["scale"]
    bmesh.ops.translate(bm, vec=Vector((0, 0, -FIGURE_BODY["lift"])), verts=bm.verts)
    bmesh.ops.scale(bm, vec=Vector((1 / sx, 1 / sz, 1 / sy)), verts=bm.verts)
    bmesh.ops.triangulate(bm, faces=bm.faces, quad_method="FIXED", ngon_method="EAR_CLIP")
    bm.to_mesh(hull)
    bm.free()
    set_normals(hull)
    obj = bpy.data.objects.new("Watching Figure", hull)
    bpy.context.scene.collection.objects.link(obj)


FILES = {"stalker": stalker, "warden": warden, "figure": watching_figure}

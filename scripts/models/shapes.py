"""Builds meshes from primitives in the game's coordinates (metres, +Y up, the model's front toward +Z, as glTF
has them) and gives each primitive its material and UVs.

Tileable textures are box-mapped at their world size (textures.RECIPES), so a texture keeps its scale on every
model; a "fit" primitive shows one whole tile on its faces (a rug, a picture, a clock's dial). Blender's own
axes (+Z up, front toward -Y) appear only in `to_blender`.
"""

import math

import bmesh
import bpy
from mathutils import Matrix, Vector

import bake
import textures

SHARP_ANGLE = math.radians(40)


def to_blender(x, y, z):
    return Vector((x, -z, y))


def tile_size(material_name):
    texture = bake.MATERIALS[material_name][0]
    return textures.RECIPES[texture][1] if texture else (1.0, 1.0)


class Mesh:
    def __init__(self, name):
        self.name = name
        self.bm = bmesh.new()
        self.uv = self.bm.loops.layers.uv.new("UVMap")
        self.materials = []
        self.placed = set()

    # ---- primitives ----------------------------------------------------------------------------------------

    def box(self, center, size, material, bevel=0.0, grain="x", uv="box", rotate=None):
        made = bmesh.ops.create_cube(self.bm, size=1.0)["verts"]
        sx, sy, sz = size
        bmesh.ops.scale(self.bm, vec=Vector((sx, sz, sy)), verts=made)
        if bevel > 0:
            edges = list(dict.fromkeys(edge for vert in made for edge in vert.link_edges))
            bmesh.ops.bevel(self.bm, geom=made + edges, offset=min(bevel, min(size) * 0.45), segments=1,
                            affect="EDGES", profile=0.5)
        return self.place(material, center, [rotate], grain, uv)

    def cylinder(self, center, radius, height, material, axis="y", segments=16, top_radius=None, uv="box",
                 rotate=None, caps=True):
        bmesh.ops.create_cone(self.bm, cap_ends=caps, segments=segments, radius1=radius,
                              radius2=radius if top_radius is None else top_radius, depth=height)
        turns = [{"y": None, "x": ("z", 90), "z": ("x", 90)}[axis], rotate]
        return self.place(material, center, turns, "y", uv, smooth=True)

    def sphere(self, center, radius, material, scale=(1, 1, 1), segments=12, rings=8):
        """A UV sphere (Blender's own primitive orders its faces differently from run to run)."""
        return self.lathe(center, sphere_profile(radius, rings), material, segments, "box", scale)

    def lathe(self, center, profile, material, segments=24, uv="cylinder", scale=(1, 1, 1), arc=math.tau):
        """A body of revolution about +Y from (radius, height) points, bottom to top, then scaled; with `arc`
        less than a full turn, a curved piece of one. Points on the axis (radius 0) close it there."""
        revolve(self.bm, profile, segments, scale, arc)
        return self.place(material, center, [], "y", uv, smooth=True)

    # ---- placing ------------------------------------------------------------------------------------------

    def place(self, material, center, turns, grain, uv, smooth=False):
        """Turns (a list of (game axis, degrees)) and moves the faces made since the last call, and sets their
        material, shading and UVs."""
        faces = [face for face in self.bm.faces if face not in self.placed]
        verts = list(dict.fromkeys(vert for face in faces for vert in face.verts))
        self.turn(verts, turns)
        bmesh.ops.translate(self.bm, vec=to_blender(*center), verts=verts)
        index = self.material_index(material)
        for face in faces:
            face.material_index = index
            face.smooth = smooth
        self.placed.update(faces)
        map_uv(faces, self.uv, material, grain, uv, center)
        return self

    def turn(self, verts, turns):
        for turn in turns:
            if turn:
                axis, degrees = turn
                blender_axis = {"x": "X", "y": "Z", "z": "Y"}[axis]
                sign = -1 if axis == "z" else 1
                bmesh.ops.rotate(self.bm, verts=verts, cent=Vector((0, 0, 0)),
                                 matrix=Matrix.Rotation(math.radians(degrees * sign), 3, blender_axis))

    def material_index(self, material):
        if material not in self.materials:
            self.materials.append(material)
        return self.materials.index(material)

    # ---- the object ---------------------------------------------------------------------------------------

    def finish(self, unit=None, turns=()):
        """The mesh as an object at the origin. With `unit` (a box's size), the mesh is shrunk to a unit cube's
        space, for a box of the level that is scaled to that size; `turns` first turn the whole mesh, for such a
        box that is itself turned or faces another way than the mesh was made."""
        self.turn(self.bm.verts, turns)
        if unit:
            bmesh.ops.scale(self.bm, vec=Vector((1 / unit[0], 1 / unit[2], 1 / unit[1])), verts=self.bm.verts)
        bmesh.ops.triangulate(self.bm, faces=self.bm.faces, quad_method="FIXED", ngon_method="EAR_CLIP")  # tangents need triangles
        data = bpy.data.meshes.new(self.name)
        self.bm.to_mesh(data)
        self.bm.free()
        for name in self.materials:
            data.materials.append(bake.material(name))
        data.use_auto_smooth = True
        data.auto_smooth_angle = SHARP_ANGLE
        obj = bpy.data.objects.new(self.name, data)
        bpy.context.scene.collection.objects.link(obj)
        return obj


def map_uv(faces, uv_layer, material, grain="x", mode="box", center=(0, 0, 0)):
    """Box-maps (or fits, or wraps round +Y) the faces' UVs for the material's texture."""
    tile_u, tile_v = tile_size(material)
    game = [(v.co.x, v.co.z, -v.co.y) for face in faces for v in face.verts]
    low = [min(p[i] for p in game) for i in range(3)]
    high = [max(p[i] for p in game) for i in range(3)]
    grain_axis = "xyz".index(grain)
    for face in faces:
        n = face.normal
        normal = (abs(n.x), abs(n.z), abs(n.y))
        facing = normal.index(max(normal))
        others = list(((2, 1), (0, 2), (0, 1))[facing])  # the two axes across a face along x, y or z
        if grain_axis in others and others[0] != grain_axis:
            others.reverse()
        for loop in face.loops:
            p = (loop.vert.co.x, loop.vert.co.z, -loop.vert.co.y)
            if mode == "cylinder":
                angle = math.atan2(p[0] - center[0], p[2] - center[2])
                u, v = angle / math.tau + 0.5, (p[1] - low[1]) / max(high[1] - low[1], 1e-6)
            elif mode == "fit":
                a, b = others
                u = (p[a] - low[a]) / max(high[a] - low[a], 1e-6)
                v = (p[b] - low[b]) / max(high[b] - low[b], 1e-6)
            else:
                a, b = others
                u, v = p[a] / tile_u, p[b] / tile_v
            loop[uv_layer].uv = (u, v)


def revolve(bm, profile, segments, scale=(1, 1, 1), arc=math.tau):
    """Adds the surface of (radius, height) points turned about +Y (scaled after) to bm; returns its verts."""
    full = arc >= math.tau
    steps = segments if full else segments + 1
    rings = []
    for radius, height in profile:
        if radius == 0:
            rings.append([bm.verts.new(to_blender(0, height, 0))] * steps)
            continue
        ring = []
        for i in range(steps):
            angle = arc * i / segments
            ring.append(bm.verts.new(to_blender(radius * scale[0] * math.sin(angle), height * scale[1],
                                                radius * scale[2] * math.cos(angle))))
        rings.append(ring)
    for low, high in zip(rings, rings[1:]):
        for i in range(segments):
            j = (i + 1) % steps
            corners = list(dict.fromkeys((low[i], low[j], high[j], high[i])))
            if len(corners) >= 3:
                bm.faces.new(corners)
    return list(dict.fromkeys(vert for ring in rings for vert in ring))


def sphere_profile(radius, rings):
    profile = [(radius * math.sin(math.pi * i / rings), -radius * math.cos(math.pi * i / rings))
               for i in range(rings + 1)]
    profile[0], profile[-1] = (0.0, -radius), (0.0, radius)
    return profile

"""Bakes the texture recipes with Cycles on the CPU into images, and makes the glTF materials that use them.

Each texture is baked once per run onto a unit plane: its colour through an emission shader, its relief as a
tangent-space normal map from a bump of its height. Denoising stays off (Debian's Blender has no denoiser, and a
bake with it on silently leaves a black image); the seed and sample count are fixed, so a run repeats exactly.
The images are written as JPEG files in a scratch folder and loaded back, so the glTF exporter embeds those
bytes as they are.
"""

import os

import bpy

import textures

SIZE = 512
SAMPLES = 8
JPEG_QUALITY = 88


def setup(scratch):
    scene = bpy.context.scene
    scene.render.engine = "CYCLES"
    scene.cycles.device = "CPU"
    scene.cycles.samples = SAMPLES
    scene.cycles.use_adaptive_sampling = False
    scene.cycles.use_denoising = False
    scene.cycles.seed = 0
    scene.render.bake.margin = 0
    scene.view_settings.view_transform = "Standard"
    scene.view_settings.look = "None"
    settings = scene.render.image_settings
    settings.file_format = "JPEG"
    settings.color_mode = "RGB"
    settings.quality = JPEG_QUALITY
    Baker.scratch = scratch


class Baker:
    scratch = None
    images = {}  # (texture, "color" or "normal") -> image

    @classmethod
    def image(cls, texture, kind):
        key = (texture, kind)
        if key not in cls.images:
            cls.bake(texture)
        return cls.images.get(key)

    @classmethod
    def bake(cls, texture):
        bpy.ops.mesh.primitive_plane_add(size=1)
        plane = bpy.context.active_object
        material = bpy.data.materials.new(f"bake-{texture}")
        material.use_nodes = True
        plane.data.materials.append(material)
        tree = material.node_tree
        tree.nodes.clear()
        colour, height = textures.build(texture, tree)
        output = tree.nodes.new("ShaderNodeOutputMaterial")
        emit = tree.nodes.new("ShaderNodeEmission")
        tree.links.new(colour, emit.inputs["Color"])
        tree.links.new(emit.outputs[0], output.inputs[0])
        cls.images[(texture, "color")] = cls.bake_pass(tree, f"{texture}_color", "EMIT", "sRGB")
        strength = textures.RECIPES[texture][2]
        if height is not None and strength > 0:
            bump = tree.nodes.new("ShaderNodeBump")
            bump.inputs["Strength"].default_value = strength
            bump.inputs["Distance"].default_value = 0.02
            tree.links.new(height, bump.inputs["Height"])
            shader = tree.nodes.new("ShaderNodeBsdfDiffuse")
            tree.links.new(bump.outputs[0], shader.inputs["Normal"])
            tree.links.new(shader.outputs[0], output.inputs[0])
            cls.images[(texture, "normal")] = cls.bake_pass(tree, f"{texture}_normal", "NORMAL", "Non-Color")
        bpy.data.objects.remove(plane)
        bpy.data.materials.remove(material)

    @classmethod
    def bake_pass(cls, tree, name, kind, colour_space):
        target = bpy.data.images.new(f"{name}-target", SIZE, SIZE)
        target.colorspace_settings.name = colour_space
        node = tree.nodes.new("ShaderNodeTexImage")
        node.image = target
        tree.nodes.active = node
        if kind == "NORMAL":
            bpy.ops.object.bake(type="NORMAL", normal_space="TANGENT")
        else:
            bpy.ops.object.bake(type=kind)
        path = os.path.join(cls.scratch, f"{name}.jpg")
        target.save_render(path)
        tree.nodes.remove(node)
        bpy.data.images.remove(target)
        image = bpy.data.images.load(path)
        image.name = name
        image.colorspace_settings.name = colour_space
        return image


# name: texture (or None), tint (multiplies the texture), roughness, metallic, emission colour (or None)
MATERIALS = {
    "Floorboards": ("floorboards", (1, 1, 1), 0.75, 0.0, None),
    "Dark Wood": ("dark_wood", (1, 1, 1), 0.5, 0.0, None),
    "Green Wallpaper": ("wallpaper_green", (1, 1, 1), 0.85, 0.0, None),
    "Rose Wallpaper": ("wallpaper_rose", (1, 1, 1), 0.85, 0.0, None),
    "Ochre Wallpaper": ("wallpaper_ochre", (1, 1, 1), 0.85, 0.0, None),
    "Plaster": ("plaster", (1, 1, 1), 0.9, 0.0, None),
    "Ceiling Plaster": ("plaster", (0.8, 0.8, 0.78), 0.9, 0.0, None),
    "Concrete": ("plaster", (0.55, 0.55, 0.55), 0.9, 0.0, None),
    "Brick": ("brick", (1, 1, 1), 0.9, 0.0, None),
    "White Paint": ("paint_white", (1, 1, 1), 0.6, 0.0, None),
    "Green Paint": ("paint_green", (1, 1, 1), 0.6, 0.0, None),
    "Rust": ("rust", (1, 1, 1), 0.8, 0.6, None),
    "Bedding": ("fabric", (1, 1, 1), 0.95, 0.0, None),
    "Rug": ("rug", (1, 1, 1), 0.95, 0.0, None),
    "Books": ("books", (1, 1, 1), 0.8, 0.0, None),
    "Chalkboard": ("chalkboard", (1, 1, 1), 0.9, 0.0, None),
    "Porcelain": ("porcelain", (1, 1, 1), 0.2, 0.0, None),
    "Stone": ("stone", (1, 1, 1), 0.9, 0.0, None),
    "Pale Skin": ("skin_pale", (1, 1, 1), 0.55, 0.0, None),
    "Charred Skin": ("skin_charred", (1, 1, 1), 0.7, 0.0, None),
    "Rags": ("cloth", (1, 1, 1), 0.95, 0.0, None),
    "Leather": ("leather_red", (1, 1, 1), 0.6, 0.0, None),
    "Night": ("night", (1, 1, 1), 1.0, 0.0, (0.35, 0.38, 0.45)),
    "Portrait": ("portrait", (1, 1, 1), 0.6, 0.0, None),
    "Clock Face": ("clock_face", (1, 1, 1), 0.4, 0.0, None),
    "Grass": ("grass", (1, 1, 1), 0.95, 0.0, None),
    "Tiles": ("tiles", (1, 1, 1), 0.4, 0.0, None),
    "Paper": (None, (0.6, 0.55, 0.42), 0.9, 0.0, None),
    "Brass": (None, (0.55, 0.4, 0.15), 0.35, 1.0, None),
    "Iron": (None, (0.03, 0.03, 0.03), 0.5, 1.0, None),
    "Mirror Glass": (None, (0.6, 0.65, 0.7), 0.05, 1.0, None),
    "Glass": (None, (0.02, 0.025, 0.03), 0.05, 0.0, None),
    "Lamp Glow": (None, (1.0, 0.7, 0.4), 0.5, 0.0, (1.0, 0.62, 0.3)),
    "Shade": (None, (0.3, 0.2, 0.1), 0.8, 0.0, (0.25, 0.12, 0.04)),
    "Chalk": (None, (0.75, 0.75, 0.7), 0.95, 0.0, None),
    "Teleport Glow": (None, (0.2, 0.5, 0.6), 0.3, 0.0, (0.15, 0.55, 0.7)),
    "Red Eyes": (None, (1.0, 0.1, 0.05), 0.3, 0.0, (1.0, 0.08, 0.02)),
    "Yellow Eyes": (None, (1.0, 0.8, 0.2), 0.3, 0.0, (1.0, 0.75, 0.1)),
    "Teeth": (None, (0.4, 0.36, 0.25), 0.4, 0.0, None),
    "Black": (None, (0.005, 0.005, 0.005), 0.9, 0.0, None),
}


def material(name):
    """The glTF material `name` (made on first use): Principled BSDF with the baked maps."""
    found = bpy.data.materials.get(name)
    if found:
        return found
    texture, tint, roughness, metallic, emission = MATERIALS[name]
    made = bpy.data.materials.new(name)
    made.use_nodes = True
    made.use_backface_culling = True  # exported as single-sided: every mesh here is closed
    tree = made.node_tree
    bsdf = tree.nodes["Principled BSDF"]
    bsdf.inputs["Roughness"].default_value = roughness
    bsdf.inputs["Metallic"].default_value = metallic
    bsdf.inputs["Base Color"].default_value = (*tint, 1)
    if emission:
        bsdf.inputs["Emission"].default_value = (*emission, 1)
        bsdf.inputs["Emission Strength"].default_value = 1.0
    if texture:
        colour = tree.nodes.new("ShaderNodeTexImage")
        colour.image = Baker.image(texture, "color")
        if tint != (1, 1, 1):
            multiply = tree.nodes.new("ShaderNodeMix")
            multiply.data_type = "RGBA"
            multiply.blend_type = "MULTIPLY"
            multiply.inputs["Factor"].default_value = 1.0
            tree.links.new(colour.outputs["Color"], multiply.inputs[6])
            multiply.inputs[7].default_value = (*tint, 1)
            tree.links.new(multiply.outputs[2], bsdf.inputs["Base Color"])
        else:
            tree.links.new(colour.outputs["Color"], bsdf.inputs["Base Color"])
        if emission:
            tree.links.new(colour.outputs["Color"], bsdf.inputs["Emission"])
        normal_image = Baker.image(texture, "normal")
        if normal_image:
            normal = tree.nodes.new("ShaderNodeTexImage")
            normal.image = normal_image
            normal_map = tree.nodes.new("ShaderNodeNormalMap")
            tree.links.new(normal.outputs["Color"], normal_map.inputs["Color"])
            tree.links.new(normal_map.outputs["Normal"], bsdf.inputs["Normal"])
    return made

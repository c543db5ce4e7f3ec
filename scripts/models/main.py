"""Runs inside Blender (scripts/make-models): builds each model file of the game and exports it as .glb.

Arguments after "--": the output folder, then the names of the files to make (default: all of them).
"""

import os
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import bpy  # noqa: E402

import bake  # noqa: E402
import figures  # noqa: E402
import furniture  # noqa: E402
import house  # noqa: E402
import props  # noqa: E402

FILES = {**house.FILES, **furniture.FILES, **props.FILES, **figures.FILES}

EXPORT = dict(export_format="GLB", export_yup=True, export_apply=True, export_tangents=True,
              export_texcoords=True, export_normals=True, export_colors=False, export_materials="EXPORT",
              export_image_format="AUTO", export_cameras=False, export_lights=False, export_extras=False,
              export_skins=True, export_all_influences=False, export_animations=True, export_nla_strips=True,
              export_force_sampling=True, export_def_bones=True, export_morph=False, export_current_frame=False,
              export_reset_pose_bones=True)


def clear_scene():
    for collection in (bpy.data.objects, bpy.data.meshes, bpy.data.armatures, bpy.data.actions):
        for item in list(collection):
            collection.remove(item)


def main():
    args = sys.argv[sys.argv.index("--") + 1:]
    out, names = args[0], args[1:] or list(FILES)
    unknown = [name for name in names if name not in FILES]
    if unknown:
        sys.exit(f"make-models: no model file named {', '.join(unknown)} (known: {', '.join(FILES)})")
    os.makedirs(out, exist_ok=True)
    bpy.ops.wm.read_factory_settings(use_empty=True)
    with tempfile.TemporaryDirectory() as scratch:
        bake.setup(scratch)
        for name in names:
            start = time.time()
            clear_scene()
            FILES[name]()
            path = os.path.join(out, f"{name}.glb")
            bpy.ops.export_scene.gltf(filepath=path, **EXPORT)
            print(f"make-models: {path} ({os.path.getsize(path) // 1024} KB, {time.time() - start:.1f} s)")


if __name__ == "__main__":
    main()

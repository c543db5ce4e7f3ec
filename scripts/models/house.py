"""The house itself (house.glb): wall panels per finish, floors, ceilings and their lamps, door frames, the exit
door, windows onto the night and the yard with its fence.

Sizes follow scripts/make-level: walls 2.5 m high and 0.2 m thick, doorways 2.4 m wide, rooms 5 m square. A
wall panel is one metre of one face (its front at z = 0, facing +Z), which the level repeats along each
stretch of wall; pieces that stand in for one of the level's boxes are made in that box's unit space.
"""

from shapes import Mesh

HEIGHT = 2.5
THICK = 0.2
DOORWAY = 2.4
ROOM = 5.0


def wall_panel(name, finish, trim="White Paint", skirting=True):
    panel = Mesh(name).box((0, HEIGHT / 2, -0.01), (1.0, HEIGHT, 0.02), finish)
    if skirting:
        panel.box((0, 0.09, 0.012), (1.0, 0.18, 0.024), trim)
        panel.box((0, 0.92, 0.008), (1.0, 0.05, 0.016), trim)  # dado rail
        panel.box((0, HEIGHT - 0.06, 0.02), (1.0, 0.12, 0.04), trim)  # cornice
    return panel.finish()


def floor(name, finish):
    return Mesh(name).box((0, -0.01, 0), (ROOM, 0.02, ROOM), finish).finish()


def ceiling():
    mesh = Mesh("Ceiling").box((0, 0.025, 0), (ROOM, 0.05, ROOM), "Ceiling Plaster")
    mesh.cylinder((0, -0.01, 0), 0.3, 0.02, "Ceiling Plaster", segments=24)  # the rose
    return mesh.finish()


def pendant_lamp():
    """Hangs from its cord's top at y = 0.2; the bulb sits at the origin, where the level's light is."""
    mesh = Mesh("Pendant Lamp").cylinder((0, 0.12, 0), 0.006, 0.2, "Black", segments=6)
    mesh.cylinder((0, 0.0, 0), 0.05, 0.06, "Brass", segments=12)
    mesh.lathe((0, -0.05, 0), [(0.06, 0.09), (0.16, 0.0), (0.26, -0.1), (0.25, -0.11)], "Shade", segments=24)
    mesh.sphere((0, -0.07, 0), 0.045, "Lamp Glow")
    return mesh.finish()


def door_frame():
    """Casings round a doorway in the wall's middle line (z = 0), with a lintel above head height."""
    mesh = Mesh("Door Frame")
    half = DOORWAY / 2
    for side in (-1, 1):
        mesh.box((side * (half - 0.03), 1.125, 0), (0.06, 2.25, THICK + 0.01), "White Paint", grain="y")
        for face in (-1, 1):
            mesh.box((side * (half + 0.02), 1.15, face * (THICK / 2 + 0.012)), (0.14, 2.3, 0.024), "White Paint",
                     bevel=0.008, grain="y")
    mesh.box((0, 2.375, 0), (DOORWAY, 0.25, THICK + 0.01), "Plaster")
    for face in (-1, 1):
        mesh.box((0, 2.25, face * (THICK / 2 + 0.012)), (DOORWAY + 0.28, 0.14, 0.024), "White Paint", bevel=0.008)
    return mesh.finish()


def exit_door_leaf():
    """The level's exit leaf box: 2.4 x 2.2 x 0.12, planks held by rusted iron bands, a ring to pull."""
    size = (DOORWAY, 2.2, 0.12)
    mesh = Mesh("Exit Door Leaf")
    planks = 8
    for i in range(planks):
        width = DOORWAY / planks
        x = -DOORWAY / 2 + width * (i + 0.5)
        mesh.box((x, 0, 0), (width - 0.006, 2.2, 0.1), "Dark Wood", bevel=0.01, grain="y")
    for y in (-0.75, 0.0, 0.75):
        for face in (-1, 1):
            mesh.box((0, y, face * 0.055), (DOORWAY - 0.05, 0.12, 0.012), "Rust", bevel=0.004)
            for x in (-1.0, -0.5, 0.0, 0.5, 1.0):
                mesh.sphere((x, y, face * 0.062), 0.018, "Iron", segments=8, rings=4)
    for face in (-1, 1):
        mesh.cylinder((0.85, 0.0, face * 0.07), 0.07, 0.02, "Rust", axis="z", segments=16)
        mesh.cylinder((0.85, -0.1, face * 0.09), 0.09, 0.015, "Iron", axis="z", segments=20)
    return mesh.finish(unit=size)


def window():
    """A sash window standing on the wall's face (z = 0): the night drawn behind dark glass, a painted frame
    with glazing bars and a sill. Its middle is 1.5 m above the floor."""
    width, height = 1.2, 1.4
    mesh = Mesh("Window").box((0, 1.5, 0.004), (width, height, 0.008), "Night", uv="fit")
    mesh.box((0, 1.5, 0.03), (width, height, 0.004), "Glass")
    for x in (-width / 2 - 0.04, width / 2 + 0.04):
        mesh.box((x, 1.5, 0.03), (0.08, height + 0.16, 0.06), "White Paint", bevel=0.01, grain="y")
    for y in (1.5 - height / 2 - 0.04, 1.5 + height / 2 + 0.04):
        mesh.box((0, y, 0.03), (width + 0.16, 0.08, 0.06), "White Paint", bevel=0.01)
    mesh.box((0, 1.5, 0.035), (width, 0.05, 0.03), "White Paint")
    mesh.box((0, 1.5, 0.035), (0.03, height, 0.02), "White Paint", grain="y")
    mesh.box((0, 1.5 - height / 2 - 0.1, 0.08), (width + 0.3, 0.05, 0.16), "White Paint", bevel=0.01)
    return mesh.finish()


def fence(name, along_x):
    """A weathered picket fence for the level's fence boxes (6 m long, 1.2 m high), in their unit space."""
    length, height = 6.0, 1.2
    mesh = Mesh(name)

    def piece(offset, y, size):
        x, z = (offset, 0.0) if along_x else (0.0, offset)
        sx, sz = (size[0], size[2]) if along_x else (size[2], size[0])
        mesh.box((x, y, z), (sx, size[1], sz), "Dark Wood", grain="y" if size[1] > 0.3 else "x")

    for i in range(5):
        piece(-length / 2 + 0.1 + i * (length - 0.2) / 4, 0, (0.12, height, 0.12))
    for y in (-0.35, 0.35):
        piece(0, y, (length, 0.08, 0.04))
    pickets = 40
    for i in range(pickets):
        piece(-length / 2 + (i + 0.5) * length / pickets, -0.06 - 0.04 * (i % 3), (0.09, height - 0.15, 0.025))
    size = (length, height, THICK) if along_x else (THICK, height, length)
    return mesh.finish(unit=size)


def yard():
    return Mesh("Yard").box((0, 0, 0), (6, 1, 6), "Grass").finish(unit=(6, 1, 6))


def build():
    for finish in ("Green Wallpaper", "Rose Wallpaper", "Ochre Wallpaper", "Plaster"):
        wall_panel(f"Wall {finish}", finish)
    wall_panel("Wall Brick", "Brick", skirting=False)
    floor("Floor Boards", "Floorboards")
    floor("Floor Tiles", "Tiles")
    floor("Floor Concrete", "Concrete")
    ceiling()
    pendant_lamp()
    door_frame()
    exit_door_leaf()
    window()
    fence("Fence X", True)
    fence("Fence Z", False)
    yard()


FILES = {"house": build}

"""The objectives and props (props.glb) and the hiding places (hiding.glb).

Pieces that stand in for one of the level's scaled boxes are made in that box's unit space (see
shapes.Mesh.finish); the sizes here are the level's (scripts/make-level), named where they are used.
"""

import math

from shapes import Mesh

WOOD = "Dark Wood"


def notebook():
    """A leather journal lying on its stand; the level's notebook sits 5 cm above the stand's top."""
    mesh = Mesh("Notebook").box((0, -0.03, 0), (0.26, 0.04, 0.36), "Leather", bevel=0.008, uv="fit")
    mesh.box((0.005, -0.03, 0.0), (0.25, 0.032, 0.345), "Paper")
    mesh.box((0.06, -0.009, 0.1), (0.02, 0.002, 0.3), "Red Eyes")  # a ribbon marker catches the light
    return mesh.finish()


def stand():
    """A turned pedestal for the level's stands (boxes of 0.5 x 0.8 x 0.5)."""
    mesh = Mesh("Stand").box((0, 0.38, 0), (0.46, 0.04, 0.46), WOOD, bevel=0.01)
    mesh.lathe((0, -0.4, 0), [(0.0, 0.0), (0.2, 0.0), (0.2, 0.04), (0.08, 0.1), (0.05, 0.4), (0.08, 0.7),
                              (0.12, 0.76), (0.0, 0.76)], WOOD, segments=16, uv="box")
    return mesh.finish(unit=(0.5, 0.8, 0.5))


def padlock():
    """A rusted padlock hanging from a hasp, for the level's lock (0.3 x 0.4 x 0.2, its back to the wall)."""
    mesh = Mesh("Padlock").box((0, -0.06, 0.02), (0.2, 0.18, 0.07), "Rust", bevel=0.02)
    mesh.cylinder((0, -0.08, 0.058), 0.018, 0.01, "Black", axis="z", segments=10)
    for x in (-0.065, 0.065):
        mesh.cylinder((x, 0.07, 0.02), 0.016, 0.1, "Iron", segments=8)
    mesh.box((0, 0.12, 0.02), (0.15, 0.032, 0.032), "Iron", bevel=0.012)
    return mesh.finish()


def lock_plate():
    """The iron box on the wall that the padlock hangs from; it stays when the lock falls away."""
    mesh = Mesh("Lock Plate").box((0, 0.0, -0.07), (0.36, 0.46, 0.06), "Rust", bevel=0.01)
    mesh.box((0, 0.14, -0.03), (0.05, 0.12, 0.03), "Iron", bevel=0.005)
    for x in (-0.14, 0.14):
        for y in (-0.19, 0.19):
            mesh.cylinder((x, y, -0.04), 0.012, 0.01, "Iron", axis="z", segments=8)
    return mesh.finish()


def question_board():
    """A chalkboard in a wooden frame with a tray, for the level's slate (1.6 x 1.0 x 0.05)."""
    size = (1.6, 1.0, 0.05)
    mesh = Mesh("Question Board").box((0, 0, 0), (1.5, 0.9, 0.03), "Chalkboard", uv="fit")
    for x in (-0.775, 0.775):
        mesh.box((x, 0, 0.005), (0.05, 1.0, 0.05), WOOD, bevel=0.008, grain="y")
    for y in (-0.475, 0.475):
        mesh.box((0, y, 0.005), (1.6, 0.05, 0.05), WOOD, bevel=0.008)
    mesh.box((0, -0.5, 0.05), (1.4, 0.02, 0.07), WOOD)
    mesh.box((0.3, -0.48, 0.05), (0.08, 0.015, 0.015), "Chalk")
    return mesh.finish(unit=size)


def chalk():
    """A box of chalk and a duster on the stand before the board; the level's chalk sits 5 cm above it."""
    mesh = Mesh("Chalk").box((0, -0.03, 0), (0.2, 0.04, 0.12), WOOD)
    for i in range(5):
        mesh.cylinder((-0.07 + i * 0.035, -0.0, 0.0), 0.008, 0.1, "Chalk", axis="z", segments=6)
    mesh.box((0.0, -0.03, 0.13), (0.14, 0.04, 0.06), "Bedding", bevel=0.01)
    return mesh.finish()


VASE_PROFILE = [(0.0, 0.0), (0.1, 0.0), (0.12, 0.03), (0.2, 0.2), (0.21, 0.3), (0.16, 0.45), (0.08, 0.52),
                (0.07, 0.56), (0.1, 0.6), (0.08, 0.6)]


def vase():
    """A glazed vase for the level's vase (a sphere scaled to 0.5 x 0.6 x 0.5 around its middle)."""
    mesh = Mesh("Vase").lathe((0, -0.3, 0), VASE_PROFILE, "Porcelain", segments=24)
    return mesh.finish(unit=(0.5, 0.6, 0.5))


def shards():
    """Curved pieces of the vase's wall, for the break."""
    for index in range(3):
        span = math.radians(50 + 15 * index)
        low, high = 0.15 + index * 0.1, 0.35 + index * 0.08
        mesh = Mesh(f"Vase Shard {index + 1}")
        profile = [(0.2, 0.0), (0.21, 0.0), (0.21, high - low), (0.2, high - low), (0.2, 0.0)]
        mesh.lathe((0, 0, 0), profile, "Porcelain", segments=max(3, int(span / math.radians(12))),
                   uv="cylinder", arc=span)
        mesh.finish()


def mirror():
    """An ornate mirror for the level's mirror box (0.8 x 1.2 x 0.05), which faces into the wall: the glass
    looks out of the room's north wall."""
    mesh = Mesh("Mirror").box((0, 0, 0), (0.7, 1.1, 0.02), "Mirror Glass")
    for x in (-0.375, 0.375):
        mesh.box((x, 0, 0.005), (0.05, 1.2, 0.04), "Brass", bevel=0.01, grain="y")
    for y in (-0.575, 0.575):
        mesh.box((0, y, 0.005), (0.8, 0.05, 0.04), "Brass", bevel=0.01)
    mesh.sphere((0, 0.63, 0.0), 0.06, "Brass", scale=(1.6, 1, 0.5))
    return mesh.finish(unit=(0.8, 1.2, 0.05), turns=[("y", 180)])


def garage_button():
    """A brass push button on a plate facing -X (the garage's east wall), for the level's button box turned
    90 degrees about z and scaled to 0.1 x 0.2 x 0.2."""
    mesh = Mesh("Garage Button").box((0, 0, -0.04), (0.16, 0.22, 0.02), "Rust", bevel=0.005)
    mesh.cylinder((0, 0.02, -0.02), 0.035, 0.03, "Brass", axis="z", segments=16)
    mesh.cylinder((0, 0.02, 0.0), 0.022, 0.02, "Red Eyes", axis="z", segments=12)
    return mesh.finish(unit=(0.1, 0.2, 0.2), turns=[("y", -90), ("z", -90)])


def teleport():
    """A chalk circle on the floor that glows faintly, ringed with candle stubs."""
    mesh = Mesh("Teleport Circle")
    mesh.lathe((0, 0.004, 0), [(0.5, 0.0), (0.55, 0.0), (0.55, 0.004), (0.5, 0.004), (0.5, 0.0)], "Teleport Glow",
               segments=40, uv="box")
    for i in range(5):
        angle = i * 144
        mesh.box((0, 0.006, 0), (0.9, 0.004, 0.025), "Teleport Glow", rotate=("y", angle))
    for i in range(6):
        a = math.radians(i * 60 + 30)
        x, z = 0.66 * math.cos(a), 0.66 * math.sin(a)
        mesh.cylinder((x, 0.04 + 0.01 * (i % 3), z), 0.02, 0.08 + 0.02 * (i % 3), "Paper", segments=8)
        mesh.sphere((x, 0.1 + 0.02 * (i % 3), z), 0.012, "Lamp Glow", segments=6, rings=4)
    return mesh.finish()


# ---- hiding places ----------------------------------------------------------------------------------------

# The level's wardrobe: 1.4 m wide inside, 2.0 m deep from its back (the wall) to its front line, sides
# 0.65 m thick, 2.5 m high; the cupboard on the other side of a wall is 0.6 m deep and 2.7 m wide.
INSIDE, DEPTH, SIDE, HEIGHT = 1.4, 2.0, 0.65, 2.5
SLATS = 22


def wardrobe():
    """The body: a built-in wardrobe with a tall cupboard either side; its doors are nodes of their own."""
    mesh = Mesh("Wardrobe")
    half = INSIDE / 2
    for side in (-1, 1):
        x = side * (half + SIDE / 2)
        mesh.box((x, HEIGHT / 2, -DEPTH / 2), (SIDE, HEIGHT, DEPTH), WOOD, grain="y")
        mesh.box((x, 1.2, 0.01), (SIDE - 0.1, 2.1, 0.02), WOOD, bevel=0.01, grain="y")
        for y in (0.55, 1.75):
            mesh.box((x, y, 0.025), (SIDE - 0.25, 0.8, 0.01), WOOD, bevel=0.004, grain="y")
        mesh.cylinder((x - side * 0.2, 1.15, 0.03), 0.015, 0.03, "Brass", axis="z", segments=8)
    mesh.box((0, HEIGHT - 0.05, -DEPTH / 2 + 0.03), (INSIDE + 2 * SIDE + 0.06, 0.1, DEPTH + 0.06), WOOD,
             bevel=0.02)
    mesh.box((0, 0.02, -DEPTH / 2), (INSIDE, 0.04, DEPTH), WOOD)
    mesh.box((0, HEIGHT / 2, -DEPTH + 0.01), (INSIDE, HEIGHT, 0.02), WOOD, grain="y")
    mesh.box((0, 2.38, -0.03), (INSIDE, 0.04, 0.06), WOOD)  # the lintel over the doors
    mesh.cylinder((0, 2.1, -1.7), 0.015, INSIDE, "Brass", axis="x", segments=8)
    for x in (-0.5, 0.45):  # coats hung at the back, to the sides of the view out
        mesh.box((x, 1.6, -1.7), (0.1, 0.9, 0.4), "Rags", bevel=0.04)
    return mesh.finish()


def wardrobe_door(name, side):
    """A louvred leaf hinged at the origin that reaches `side` (+1 right, -1 left): slats with gaps between,
    so that someone inside can watch the room."""
    width, low, high = INSIDE / 2 - 0.005, 0.05, 2.36
    mesh = Mesh(name)
    for x in (0.03, width - 0.03):
        mesh.box((side * x, (low + high) / 2, 0.02), (0.06, high - low, 0.04), WOOD, bevel=0.006, grain="y")
    for y in (low + 0.05, high - 0.05, 1.0):
        mesh.box((side * width / 2, y, 0.02), (width - 0.1, 0.1, 0.04), WOOD, bevel=0.006)
    pitch = (high - low - 0.2) / SLATS
    for i in range(SLATS):
        y = low + 0.1 + (i + 0.5) * pitch
        if abs(y - 1.0) < 0.07:
            continue
        mesh.box((side * width / 2, y, 0.02), (width - 0.1, pitch * 0.4, 0.012), WOOD, rotate=("x", 20))
    mesh.cylinder((side * (width - 0.08), 1.1, 0.055), 0.018, 0.03, "Brass", axis="z", segments=8)
    return mesh.finish()


def cupboard():
    """A tall dresser against the far side of a wardrobe's wall, its front at z = 0."""
    width, depth = INSIDE + 2 * SIDE, 0.6
    mesh = Mesh("Cupboard").box((0, HEIGHT / 2 - 0.05, -depth / 2), (width, HEIGHT - 0.1, depth), WOOD, grain="y")
    mesh.box((0, HEIGHT - 0.05, -depth / 2 + 0.02), (width + 0.06, 0.1, depth + 0.04), WOOD, bevel=0.02)
    for i in range(3):
        x = -width / 3 + i * width / 3
        for j in range(3):
            y = 0.2 + j * 0.25
            mesh.box((x, y, 0.01), (width / 3 - 0.06, 0.21, 0.02), WOOD, bevel=0.006)
            mesh.cylinder((x, y, 0.03), 0.015, 0.02, "Brass", axis="z", segments=8)
        mesh.box((x, 1.65, 0.01), (width / 3 - 0.06, 1.4, 0.02), WOOD, bevel=0.008, grain="y")
        mesh.cylinder((x + 0.3, 1.5, 0.03), 0.015, 0.02, "Brass", axis="z", segments=8)
    return mesh.finish()


def build_props():
    for piece in (notebook, stand, padlock, lock_plate, question_board, chalk, vase, shards, mirror,
                  garage_button, teleport):
        piece()


def build_hiding():
    wardrobe()
    wardrobe_door("Wardrobe Door Left", 1)
    wardrobe_door("Wardrobe Door Right", -1)
    cupboard()


FILES = {"props": build_props, "hiding": build_hiding}

"""The rooms' furniture (furniture.glb): one node per piece, standing on the floor at the origin with its front
toward +Z (a picture and a clock's back against the wall at z = 0). The level places them as decoration only:
they have no colliders, so they stand along the walls, out of the ways the enemies and the bot walk.
"""

from shapes import Mesh

WOOD = "Dark Wood"


def legs(mesh, width, depth, height, thick=0.05, inset=0.04, material=WOOD):
    for x in (-1, 1):
        for z in (-1, 1):
            mesh.box((x * (width / 2 - inset), height / 2, z * (depth / 2 - inset)), (thick, height, thick), material,
                     grain="y")


def bed():
    """A narrow old bed, its head at the back (z = -1)."""
    width = 1.2
    mesh = Mesh("Bed")
    legs(mesh, width, 2.0, 0.35, thick=0.08)
    mesh.box((0, 0.3, 0), (width, 0.12, 2.0), WOOD, bevel=0.01, grain="z")
    mesh.box((0, 0.47, 0.02), (width - 0.1, 0.22, 1.92), "Bedding", bevel=0.05)
    mesh.box((0, 0.6, 0.25), (width - 0.04, 0.06, 1.5), "Bedding", bevel=0.03)  # the cover, turned back
    mesh.box((0, 0.64, -0.75), (width - 0.4, 0.12, 0.35), "Paper", bevel=0.05)
    mesh.box((0, 0.7, -1.0), (width + 0.06, 1.4, 0.08), WOOD, bevel=0.015)  # headboard
    mesh.box((0, 1.42, -1.0), (width + 0.14, 0.08, 0.12), WOOD, bevel=0.02)
    mesh.box((0, 0.4, 1.0), (width + 0.06, 0.8, 0.06), WOOD, bevel=0.015)  # footboard
    return mesh.finish()


def cot():
    mesh = Mesh("Cot")
    legs(mesh, 0.7, 1.3, 1.0, thick=0.05)
    mesh.box((0, 0.35, 0), (0.66, 0.1, 1.26), "Bedding", bevel=0.03)
    for z in (-0.63, 0.63):
        mesh.box((0, 0.97, z), (0.7, 0.05, 0.04), "White Paint")
    for x in (-0.33, 0.33):
        mesh.box((x, 0.97, 0), (0.04, 0.05, 1.3), "White Paint", grain="z")
        for i in range(12):
            mesh.box((x, 0.65, -0.55 + i * 0.1), (0.02, 0.6, 0.02), "White Paint", grain="y")
    for z in (-0.63, 0.63):
        for i in range(6):
            mesh.box((-0.25 + i * 0.1, 0.65, z), (0.02, 0.6, 0.02), "White Paint", grain="y")
    return mesh.finish()


def table():
    mesh = Mesh("Table")
    legs(mesh, 1.4, 0.8, 0.72, thick=0.06, inset=0.08)
    mesh.box((0, 0.74, 0), (1.5, 0.04, 0.9), WOOD, bevel=0.01)
    mesh.box((0, 0.66, 0), (1.3, 0.1, 0.7), WOOD)
    mesh.cylinder((0.3, 0.8, 0.1), 0.035, 0.09, "Porcelain", segments=12)  # a cup left behind
    mesh.box((-0.3, 0.765, -0.1), (0.3, 0.01, 0.22), "Paper")
    return mesh.finish()


def chair():
    mesh = Mesh("Chair")
    legs(mesh, 0.44, 0.44, 0.45, thick=0.04)
    mesh.box((0, 0.46, 0), (0.46, 0.04, 0.46), WOOD, bevel=0.008)
    for x in (-0.2, 0.2):
        mesh.box((x, 0.72, -0.2), (0.04, 0.52, 0.04), WOOD, grain="y")
    for y in (0.62, 0.8, 0.96):
        mesh.box((0, y, -0.2), (0.4, 0.06, 0.025), WOOD)
    return mesh.finish()


def shelf_sides(mesh, width, height, depth, thick):
    for x in (-1, 1):
        mesh.box((x * (width / 2 - thick / 2), height / 2, 0), (thick, height, depth), WOOD, grain="y")


def bookshelf():
    mesh = Mesh("Bookshelf")
    width, height, depth = 1.2, 2.0, 0.35
    shelf_sides(mesh, width, height, depth, 0.03)
    mesh.box((0, height / 2, -depth / 2 + 0.01), (width, height, 0.02), WOOD, grain="y")
    shelves = 5
    for i in range(shelves + 1):
        y = 0.05 + i * (height - 0.1) / shelves
        mesh.box((0, y, 0), (width - 0.06, 0.03, depth), WOOD)
        if i == shelves:
            continue
        x = -width / 2 + 0.05
        n = 0
        while x < width / 2 - 0.12:
            n += 1
            thick = 0.03 + 0.012 * ((n * 7 + i * 3) % 4)
            tall = 0.2 + 0.03 * ((n * 5 + i) % 4)
            lean = ("z", 12) if (n + i * 2) % 9 == 0 else None
            mesh.box((x + thick / 2, y + 0.015 + tall / 2, 0.01), (thick, tall, 0.22), "Books", rotate=lean,
                     grain="y")
            x += thick + 0.004
    mesh.box((0, height + 0.02, 0), (width + 0.06, 0.04, depth + 0.04), WOOD, bevel=0.01)
    return mesh.finish()


def piano():
    mesh = Mesh("Piano")
    mesh.box((0, 0.65, -0.15), (1.5, 1.3, 0.3), WOOD, bevel=0.02)
    mesh.box((0, 0.68, 0.05), (1.44, 0.08, 0.3), WOOD, bevel=0.01)
    mesh.box((0, 0.725, 0.08), (1.3, 0.02, 0.16), "Porcelain")
    for i in range(36):
        if i % 7 in (0, 3):
            continue
        mesh.box((-0.63 + i * 0.036, 0.745, 0.04), (0.018, 0.02, 0.09), "Black")
    for x in (-0.7, 0.7):
        mesh.box((x, 0.34, 0.12), (0.06, 0.68, 0.06), WOOD, grain="y")
    mesh.box((0, 1.05, 0.0), (1.3, 0.35, 0.02), WOOD)
    for x in (-0.5, 0.5):
        mesh.cylinder((x, 1.15, 0.06), 0.012, 0.08, "Brass", segments=8)
    return mesh.finish()


def bath():
    mesh = Mesh("Bath")
    mesh.lathe((0, 0.18, 0), [(0.0, 0.0), (0.3, 0.02), (0.36, 0.25), (0.37, 0.44), (0.33, 0.46), (0.3, 0.2),
                              (0.0, 0.08)], "Porcelain", segments=24, uv="box", scale=(1, 1, 2.1))
    for x in (-0.25, 0.25):
        for z in (-0.6, 0.6):
            mesh.sphere((x, 0.09, z), 0.07, "Rust", scale=(1, 1.4, 1))
    return mesh.finish()


def picture_frame(name="Picture Frame", width=0.5, height=0.65):
    mesh = Mesh(name).box((0, 0, 0.012), (width, height, 0.01), "Portrait", uv="fit")
    border = 0.06
    for x in (-1, 1):
        mesh.box((x * (width / 2 + border / 2), 0, 0.02), (border, height + 2 * border, 0.04), "Brass", bevel=0.01)
    for y in (-1, 1):
        mesh.box((0, y * (height / 2 + border / 2), 0.02), (width, border, 0.04), "Brass", bevel=0.01)
    return mesh.finish()


def clock():
    mesh = Mesh("Clock")
    mesh.box((0, 0.1, -0.15), (0.5, 0.2, 0.3), WOOD, bevel=0.02)
    mesh.box((0, 0.95, -0.15), (0.38, 1.5, 0.24), WOOD, grain="y")
    mesh.box((0, 0.95, -0.025), (0.26, 1.1, 0.01), "Glass")
    mesh.cylinder((0, 0.75, -0.06), 0.005, 0.7, "Brass", segments=6)
    mesh.cylinder((0, 0.42, -0.05), 0.07, 0.02, "Brass", axis="z", segments=16)
    mesh.box((0, 1.92, -0.15), (0.48, 0.44, 0.3), WOOD, bevel=0.02)
    mesh.cylinder((0, 1.92, 0.0), 0.17, 0.01, "Clock Face", axis="z", segments=32, uv="fit")
    mesh.box((0, 1.97, 0.012), (0.012, 0.12, 0.004), "Black")  # the hands stopped at five to twelve
    mesh.box((-0.02, 1.94, 0.014), (0.06, 0.01, 0.004), "Black", rotate=("z", 30))
    mesh.box((0, 2.18, -0.15), (0.54, 0.08, 0.34), WOOD, bevel=0.02)
    return mesh.finish()


def rug():
    return Mesh("Rug").box((0, 0.005, 0), (2.0, 0.01, 3.0), "Rug", uv="fit").finish()


def table_lamp():
    """A side table with a lamp; the bulb is 1 m above the floor, where the level's lamps shine."""
    mesh = Mesh("Table Lamp")
    legs(mesh, 0.45, 0.45, 0.6, thick=0.04)
    mesh.box((0, 0.62, 0), (0.5, 0.04, 0.5), WOOD, bevel=0.01)
    mesh.lathe((0, 0.64, 0), [(0.0, 0.0), (0.09, 0.0), (0.1, 0.03), (0.04, 0.08), (0.02, 0.28), (0.0, 0.28)],
               "Brass", segments=16)
    mesh.sphere((0, 1.0, 0), 0.04, "Lamp Glow")
    mesh.lathe((0, 0.9, 0), [(0.2, 0.0), (0.12, 0.22), (0.11, 0.23)], "Shade", segments=20)
    return mesh.finish()


def upholstered(name, width, cushions):
    """An armchair or a sofa: a padded seat, back and arms on short legs, with loose seat cushions."""
    mesh = Mesh(name)
    legs(mesh, width, 0.8, 0.12, thick=0.05)
    mesh.box((0, 0.3, 0.03), (width, 0.3, 0.74), "Bedding", bevel=0.06)
    mesh.box((0, 0.74, -0.33), (width, 0.86, 0.16), "Bedding", bevel=0.07)
    for x in (-1, 1):
        mesh.box((x * (width / 2 - 0.08), 0.55, 0.02), (0.16, 0.32, 0.78), "Bedding", bevel=0.06)
    inside = width - 0.32
    for i in range(cushions):
        x = -inside / 2 + inside * (i + 0.5) / cushions
        mesh.box((x, 0.48, 0.05), (inside / cushions - 0.02, 0.08, 0.64), "Bedding", bevel=0.04)
    return mesh.finish()


def desk():
    mesh = Mesh("Desk")
    mesh.box((0, 0.75, 0), (1.3, 0.04, 0.65), WOOD, bevel=0.01)
    for x in (-0.45, 0.45):
        mesh.box((x, 0.37, 0), (0.38, 0.74, 0.6), WOOD, bevel=0.01, grain="y")
        for y in (0.15, 0.38, 0.6):
            mesh.box((x, y, 0.305), (0.32, 0.18, 0.02), WOOD, bevel=0.005)
            mesh.cylinder((x, y, 0.325), 0.015, 0.02, "Brass", axis="z", segments=8)
    for i, (x, z, turn) in enumerate(((-0.2, 0.05, 8), (0.1, -0.1, -14), (0.35, 0.1, 30))):
        mesh.box((x, 0.775 + i * 0.002, z), (0.21, 0.003, 0.297), "Paper", rotate=("y", turn))
    mesh.cylinder((0.5, 0.82, -0.15), 0.04, 0.1, "Brass", segments=12)  # a candle holder
    mesh.cylinder((0.5, 0.92, -0.15), 0.015, 0.12, "Paper", segments=8)
    return mesh.finish()


def counter():
    mesh = Mesh("Kitchen Counter")
    mesh.box((0, 0.43, 0), (2.0, 0.86, 0.6), "Green Paint", bevel=0.01)
    mesh.box((0, 0.88, 0.01), (2.04, 0.04, 0.64), WOOD, bevel=0.01)
    for x in (-0.75, -0.25, 0.25, 0.75):
        mesh.box((x, 0.45, 0.305), (0.46, 0.7, 0.02), "Green Paint", bevel=0.01, grain="y")
        mesh.cylinder((x + 0.17, 0.7, 0.325), 0.015, 0.02, "Brass", axis="z", segments=8)
    mesh.box((0.5, 0.9, 0.0), (0.6, 0.02, 0.4), "Porcelain")  # the sink
    mesh.cylinder((0.5, 1.05, -0.22), 0.015, 0.3, "Rust", segments=8)
    for x, h in ((-0.7, 0.2), (-0.55, 0.14), (-0.4, 0.24)):
        mesh.cylinder((x, 0.9 + h / 2, -0.1), 0.05, h, "Glass", segments=12)
    return mesh.finish()


def stove():
    mesh = Mesh("Stove")
    mesh.box((0, 0.45, 0), (0.9, 0.9, 0.6), "Iron", bevel=0.02)
    mesh.box((0, 0.4, 0.305), (0.6, 0.4, 0.02), "Rust", bevel=0.01)
    for x in (-0.22, 0.22):
        mesh.cylinder((x, 0.91, 0.05), 0.12, 0.02, "Rust", segments=16)
    mesh.cylinder((0.22, 0.98, 0.05), 0.1, 0.12, "Rust", segments=16)  # a pot
    mesh.box((0, 1.3, -0.25), (0.3, 0.8, 0.1), "Iron")  # the flue
    return mesh.finish()


def crate(name="Crate", size=0.6):
    mesh = Mesh(name)
    half = size / 2
    mesh.box((0, half, 0), (size - 0.04, size - 0.04, size - 0.04), WOOD)
    for y in (0.03, size - 0.03):
        for z in (-1, 1):
            mesh.box((0, y, z * (half - 0.01)), (size, 0.06, 0.02), WOOD)
        for x in (-1, 1):
            mesh.box((x * (half - 0.01), y, 0), (0.02, 0.06, size), WOOD, grain="z")
    for z in (-1, 1):
        mesh.box((0, half, z * (half - 0.012)), (0.06, size, 0.02), WOOD, rotate=("z", 45))
    return mesh.finish()


def pantry_shelves():
    mesh = Mesh("Pantry Shelves")
    width, height, depth = 1.6, 1.9, 0.4
    shelf_sides(mesh, width, height, depth, 0.04)
    for i in range(4):
        y = 0.3 + i * 0.5
        mesh.box((0, y, 0), (width, 0.03, depth), WOOD)
        for j in range(6):
            x = -0.65 + j * 0.26 + 0.03 * ((i + j) % 3)
            tall = 0.12 + 0.04 * ((i * 3 + j) % 3)
            kind = ("Glass", "Porcelain", "Rust")[(i + j) % 3]
            mesh.cylinder((x, y + 0.015 + tall / 2, 0.02), 0.05, tall, kind, segments=12)
    return mesh.finish()


def workbench():
    mesh = Mesh("Workbench")
    legs(mesh, 1.8, 0.7, 0.85, thick=0.08)
    mesh.box((0, 0.87, 0), (1.9, 0.06, 0.75), WOOD, bevel=0.01)
    mesh.box((0, 0.2, 0), (1.7, 0.03, 0.6), WOOD)
    mesh.box((0.7, 0.97, 0.3), (0.2, 0.14, 0.16), "Rust", bevel=0.01)  # a vice
    mesh.box((-0.3, 0.91, 0.1), (0.35, 0.02, 0.04), "Iron", rotate=("y", 20))
    mesh.box((0, 1.3, -0.37), (1.9, 0.9, 0.02), WOOD, grain="x")  # pegboard
    for x in (-0.6, -0.2, 0.3):
        mesh.box((x, 1.35, -0.34), (0.04, 0.3, 0.02), "Rust", grain="y")
    return mesh.finish()


def nightstand():
    mesh = Mesh("Nightstand")
    mesh.box((0, 0.3, 0), (0.45, 0.6, 0.4), WOOD, bevel=0.01)
    mesh.box((0, 0.45, 0.205), (0.39, 0.16, 0.02), WOOD, bevel=0.005)
    mesh.cylinder((0, 0.45, 0.225), 0.015, 0.02, "Brass", axis="z", segments=8)
    mesh.cylinder((0.1, 0.66, 0.0), 0.04, 0.12, "Brass", segments=12)
    mesh.cylinder((0.1, 0.75, 0.0), 0.014, 0.08, "Paper", segments=8)  # a candle stub
    return mesh.finish()


def build():
    for piece in (bed, cot, table, chair, bookshelf, piano, bath, picture_frame, clock, rug, table_lamp, desk,
                  counter, stove, crate, pantry_shelves, workbench, nightstand):
        piece()
    upholstered("Armchair", 0.8, 1)
    upholstered("Sofa", 1.8, 2)
    picture_frame("Picture Frame Wide", 0.9, 0.6)


FILES = {"furniture": build}

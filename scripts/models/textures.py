"""Texture recipes: each draws a tile of the house's surfaces as a shader graph over (u, v) and returns its
colour and, for surfaces with relief, its height (0..1, baked into a normal map).

A recipe's tile covers the world size given in RECIPES (metres across u and v), which is how the models'
box mapping scales their UVs; colours are linear.
"""

from nodes import Graph


def grime(g, colour, seed, amount=0.35, features=3):
    """Soot and damp: large soft darkening that makes a surface look old."""
    dirt = g.smooth(0.45, 0.75, g.noise(features, features, seed, detail=6, roughness=0.6))
    return g.mix(g.mul(dirt, amount), colour, (0.02, 0.015, 0.01, 1), "MULTIPLY")


def wood_grain(g, boards, seed, light, dark, rings=9):
    """Grain along u: rings bent by noise, a different cut and shade for each of `boards` boards across v."""
    board = g.floor(g.mul(g.v, boards))
    shift = g.random(board, seed)
    bend = g.noise(2, 6 * boards, seed + 1, detail=3)
    line = g.fract(g.add(g.mul(g.add(g.mul(g.v, boards), g.mul(bend, 1.6)), rings), shift))
    grain = g.add(g.mul(g.smooth(0.0, 0.85, line), 0.6), g.mul(g.noise(40, 6 * boards * 8, seed + 2, 2), 0.4))
    colour = g.ramp(grain, [(0.0, dark), (1.0, light)])
    shade = g.add(0.75, g.mul(g.random(board, seed + 5), 0.5))
    return g.mix(1.0, colour, shade, "MULTIPLY"), grain, board


def floorboards(g):
    boards = 6
    colour, grain, board = wood_grain(g, boards, 1, (0.2, 0.12, 0.065), (0.07, 0.04, 0.022))
    # Each board is cut once along its length, at its own place.
    cut = g.fract(g.add(g.u, g.random(board, 9)))
    gap_v = g.math("MINIMUM", g.fract(g.mul(g.v, boards)), g.sub(1.0, g.fract(g.mul(g.v, boards))))
    gap_u = g.math("MINIMUM", cut, g.sub(1.0, cut))
    seam = g.math("MINIMUM", g.smooth(0.0, 0.06, gap_v), g.smooth(0.0, 0.008, gap_u))
    colour = g.mix(g.sub(1.0, seam), colour, (0.01, 0.006, 0.004, 1))
    colour = grime(g, colour, 3, 0.5)
    height = g.add(g.mul(seam, 0.8), g.mul(grain, 0.2))
    return colour, height


def dark_wood(g):
    colour, grain, _ = wood_grain(g, 3, 11, (0.13, 0.06, 0.03), (0.035, 0.016, 0.009), rings=5)
    return grime(g, colour, 13, 0.25), g.mul(grain, 0.5)


def wallpaper(g, ground, ink, seed):
    """Damask: a lobed flower in a half-dropped grid, with thin stripes, faded, stained and peeling."""
    column = g.floor(g.mul(g.u, 4))
    drop = g.mul(g.math("MODULO", column, 2.0), 0.5)
    du = g.sub(g.fract(g.mul(g.u, 4)), 0.5)
    dv = g.sub(g.fract(g.add(g.mul(g.v, 3), drop)), 0.5)
    radius = g.math("SQRT", g.add(g.mul(du, du), g.mul(dv, dv)))
    angle = g.math("ARCTAN2", dv, du)
    lobes = g.add(0.28, g.mul(g.math("COSINE", g.mul(angle, 6)), 0.09))
    flower = g.sub(1.0, g.smooth(-0.02, 0.02, g.sub(radius, lobes)))
    heart = g.sub(1.0, g.smooth(0.05, 0.08, radius))
    stripe = g.step(0.93, g.wave(g.u, 8))
    motif = g.math("MAXIMUM", g.mul(g.sub(flower, heart), 0.9), g.mul(stripe, 0.6))
    colour = g.mix(motif, ground, ink)
    fade = g.noise(2, 3, seed, detail=5)
    colour = g.mix(g.mul(g.smooth(0.4, 0.8, fade), 0.45), colour, (0.42, 0.36, 0.22, 1))
    # Water stains: rings where a noise field crosses one value.
    stain = g.smooth(0.0, 0.04, g.math("ABSOLUTE", g.sub(g.noise(2, 2, seed + 7, detail=3), 0.58)))
    colour = g.mix(g.mul(g.sub(1.0, stain), 0.5), colour, (0.16, 0.1, 0.04, 1))
    colour = grime(g, colour, seed + 3, 0.4)
    height = g.add(g.mul(motif, 0.3), g.mul(g.noise(30, 30, seed + 4, detail=2), 0.1))
    return colour, height


def plaster(g):
    base = g.noise(12, 12, 21, detail=8, roughness=0.65)
    colour = g.ramp(base, [(0.3, (0.32, 0.3, 0.26)), (0.7, (0.5, 0.48, 0.42))])
    crack = g.sub(1.0, g.smooth(0.0, 0.012, g.cells(5, 5, 22, "DISTANCE_TO_EDGE")))
    wide = g.smooth(0.55, 0.7, g.noise(3, 3, 23))
    crack = g.mul(crack, wide)
    colour = g.mix(g.mul(crack, 0.8), colour, (0.06, 0.05, 0.04, 1))
    colour = grime(g, colour, 24, 0.55)
    height = g.sub(g.mul(base, 0.6), g.mul(crack, 0.4))
    return colour, height


def brick(g):
    rows = 16
    row = g.floor(g.mul(g.v, rows))
    shift = g.mul(g.math("MODULO", row, 2.0), 0.5)
    across = g.add(g.mul(g.u, 4), shift)
    brick_id = g.add(g.mul(row, 13.0), g.floor(across))
    mortar_u = g.math("MINIMUM", g.fract(across), g.sub(1.0, g.fract(across)))
    fv = g.fract(g.mul(g.v, rows))
    mortar_v = g.math("MINIMUM", fv, g.sub(1.0, fv))
    face = g.math("MINIMUM", g.smooth(0.015, 0.04, mortar_u), g.smooth(0.04, 0.12, mortar_v))
    tone = g.random(brick_id, 31)
    colour = g.ramp(g.add(g.mul(tone, 0.7), g.mul(g.noise(20, 40, 32, 4), 0.3)),
                    [(0.0, (0.12, 0.035, 0.02)), (1.0, (0.3, 0.1, 0.055))])
    colour = g.mix(g.sub(1.0, face), colour, (0.16, 0.15, 0.13, 1))
    colour = grime(g, colour, 33, 0.6)
    return colour, g.add(g.mul(face, 0.8), g.mul(g.noise(30, 30, 34), 0.2))


def worn_paint(g, paint, seed):
    """Paint over wood, chipped where a noise field is low: the wood shows through with a lip of paint."""
    wood, grain, _ = wood_grain(g, 2, seed, (0.14, 0.08, 0.04), (0.05, 0.03, 0.015), rings=6)
    wear = g.noise(8, 8, seed + 1, detail=7, roughness=0.7)
    chip = g.sub(1.0, g.smooth(0.36, 0.4, wear))
    shade = g.add(0.85, g.mul(g.noise(4, 4, seed + 2), 0.3))
    colour = g.mix(chip, g.mix(1.0, paint, shade, "MULTIPLY"), wood)
    colour = grime(g, colour, seed + 3, 0.5)
    height = g.add(g.mul(g.sub(1.0, chip), 0.7), g.mul(grain, 0.15))
    return colour, height


def rust(g):
    patches = g.noise(6, 6, 41, detail=8, roughness=0.7)
    colour = g.ramp(patches, [(0.35, (0.05, 0.05, 0.055)), (0.5, (0.16, 0.05, 0.015)), (0.7, (0.3, 0.1, 0.03)),
                              (0.85, (0.12, 0.035, 0.012))])
    pits = g.smooth(0.0, 0.08, g.cells(40, 40, 42))
    colour = g.mix(g.mul(g.sub(1.0, pits), 0.5), colour, (0.03, 0.01, 0.005, 1))
    return colour, g.add(g.mul(patches, 0.5), g.mul(pits, 0.5))


def fabric(g, a, b):
    """Woven check, worn and stained (bed covers, upholstery)."""
    weave = g.mul(g.wave(g.u, 64), g.wave(g.v, 64))
    check = g.math("MAXIMUM", g.step(0.7, g.wave(g.u, 6)), g.step(0.7, g.wave(g.v, 6)))
    colour = g.mix(g.mul(check, 0.7), a, b)
    colour = g.mix(g.mul(weave, 0.3), colour, (0.02, 0.02, 0.02, 1))
    return grime(g, colour, 51, 0.45), weave


def rug(g):
    """A worn carpet with bordered bands and a centre medallion; one rug per tile (it does not repeat)."""
    du, dv = g.math("ABSOLUTE", g.sub(g.u, 0.5)), g.math("ABSOLUTE", g.sub(g.v, 0.5))
    square = g.math("MAXIMUM", du, dv)
    border = g.step(0.5, g.wave(square, 7))
    diamond = g.add(du, dv)
    medallion = g.step(0.6, g.wave(diamond, 5))
    inner = g.sub(1.0, g.step(0.36, square))
    pattern = g.add(g.mul(border, g.sub(1.0, inner)), g.mul(medallion, inner))
    colour = g.mix(pattern, (0.18, 0.025, 0.02, 1), (0.3, 0.2, 0.08, 1))
    worn = g.smooth(0.45, 0.7, g.noise(5, 5, 61, detail=6))
    colour = g.mix(g.mul(worn, 0.6), colour, (0.1, 0.08, 0.06, 1))
    return grime(g, colour, 62, 0.4), g.mul(g.wave(g.u, 128), 0.3)


def books(g):
    """Book spines side by side across u (16 books), each its own colour, with two gilt bands."""
    book = g.floor(g.mul(g.u, 16))
    hue = g.random(book, 71)
    colour = g.ramp(hue, [(0.0, (0.12, 0.02, 0.015)), (0.3, (0.03, 0.06, 0.03)), (0.55, (0.03, 0.03, 0.08)),
                          (0.8, (0.15, 0.1, 0.05)), (1.0, (0.05, 0.04, 0.03))])
    bands = g.mul(g.step(0.9, g.wave(g.v, 4)), g.step(0.5, g.v))
    colour = g.mix(g.mul(bands, 0.8), colour, (0.4, 0.28, 0.08, 1))
    edge = g.step(0.9, g.wave(g.u, 16))
    colour = g.mix(g.mul(edge, 0.7), colour, (0.01, 0.01, 0.01, 1))
    return grime(g, colour, 72, 0.4), g.add(g.mul(bands, 0.4), g.mul(g.sub(1.0, edge), 0.6))


def chalkboard(g):
    slate = g.ramp(g.noise(6, 4, 81, detail=6), [(0.2, (0.012, 0.018, 0.016)), (0.8, (0.03, 0.04, 0.036))])
    smudge = g.smooth(0.55, 0.75, g.noise(4, 3, 82, detail=5))
    scrawl = g.sub(1.0, g.smooth(0.0, 0.02, g.math("ABSOLUTE", g.sub(g.noise(14, 10, 83, 2), 0.5))))
    lines = g.mul(scrawl, g.step(0.55, g.wave(g.v, 5)))
    chalk = g.math("MAXIMUM", g.mul(smudge, 0.25), g.mul(lines, 0.8))
    return g.mix(chalk, slate, (0.5, 0.5, 0.46, 1)), None


def porcelain(g):
    """White glaze with blue bands and sprigs (vases)."""
    bands = g.step(0.85, g.wave(g.v, 6))
    sprig = g.sub(1.0, g.smooth(0.0, 0.015, g.math("ABSOLUTE", g.sub(g.noise(10, 6, 91, 3), 0.5))))
    mid = g.mul(g.step(0.35, g.v), g.sub(1.0, g.step(0.7, g.v)))
    blue = g.math("MAXIMUM", bands, g.mul(sprig, mid))
    colour = g.mix(blue, (0.7, 0.7, 0.66, 1), (0.03, 0.06, 0.25, 1))
    crazing = g.sub(1.0, g.smooth(0.0, 0.01, g.cells(20, 20, 92, "DISTANCE_TO_EDGE")))
    return g.mix(g.mul(crazing, 0.3), colour, (0.25, 0.2, 0.12, 1)), None


def stone(g):
    base = g.noise(10, 10, 101, detail=8, roughness=0.7)
    colour = g.ramp(base, [(0.3, (0.09, 0.09, 0.085)), (0.7, (0.24, 0.23, 0.21))])
    lichen = g.smooth(0.6, 0.7, g.noise(6, 6, 102, 5))
    colour = g.mix(g.mul(lichen, 0.6), colour, (0.08, 0.1, 0.04, 1))
    return grime(g, colour, 103, 0.5), base


def skin(g, light, dark, seed):
    """Mottled, veined skin for the enemies."""
    mottle = g.noise(14, 14, seed, detail=6, roughness=0.6)
    colour = g.ramp(mottle, [(0.3, dark), (0.7, light)])
    veins = g.sub(1.0, g.smooth(0.0, 0.02, g.math("ABSOLUTE", g.sub(g.noise(8, 8, seed + 1, 4, 0.5, 1.5), 0.5))))
    colour = g.mix(g.mul(veins, 0.5), colour, (0.08, 0.01, 0.02, 1))
    wrinkles = g.noise(60, 60, seed + 2, detail=3)
    return grime(g, colour, seed + 3, 0.5), g.add(g.mul(wrinkles, 0.6), g.mul(veins, 0.4))


def cloth(g):
    """A dark rag (the enemies' clothes): coarse weave, tears and stains."""
    weave = g.mul(g.wave(g.u, 80), g.wave(g.v, 80))
    colour = g.ramp(g.noise(8, 8, 111, detail=6), [(0.3, (0.012, 0.01, 0.009)), (0.7, (0.05, 0.04, 0.03))])
    colour = g.mix(g.mul(weave, 0.4), colour, (0.005, 0.004, 0.004, 1))
    return grime(g, colour, 112, 0.4), weave


def leather(g, tint):
    """Notebook covers: scuffed leather with a pale label."""
    base = g.noise(30, 30, 121, detail=6)
    colour = g.mix(g.mul(base, 0.5), tint, (0.02, 0.01, 0.005, 1))
    label = g.mul(g.mul(g.step(0.3, g.u), g.sub(1.0, g.step(0.7, g.u))),
                  g.mul(g.step(0.55, g.v), g.sub(1.0, g.step(0.75, g.v))))
    colour = g.mix(g.mul(label, 0.9), colour, (0.5, 0.45, 0.32, 1))
    return grime(g, colour, 122, 0.3), base


def night(g):
    """The view from a window: a moonlit sky over a black line of trees (one view per tile)."""
    sky = g.ramp(g.v, [(0.3, (0.004, 0.006, 0.012)), (1.0, (0.02, 0.035, 0.07))])
    clouds = g.smooth(0.5, 0.7, g.noise(3, 2, 131, detail=5))
    sky = g.mix(g.mul(clouds, 0.6), sky, (0.05, 0.06, 0.08, 1))
    mu, mv = g.sub(g.u, 0.7), g.sub(g.v, 0.78)
    moon_r = g.math("SQRT", g.add(g.mul(mu, mu), g.mul(mv, mv)))
    sky = g.mix(g.sub(1.0, g.smooth(0.04, 0.2, moon_r)), sky, (0.12, 0.13, 0.15, 1), "ADD")
    sky = g.mix(g.sub(1.0, g.smooth(0.055, 0.06, moon_r)), sky, (0.6, 0.62, 0.58, 1))
    treeline = g.add(0.25, g.mul(g.noise(12, 1, 132, detail=8, roughness=0.7), 0.3))
    trees = g.sub(1.0, g.step(treeline, g.v))
    return g.mix(trees, sky, (0.0, 0.0, 0.0, 1)), None


def portrait(g):
    """A dark oil portrait: a pale, long face with hollow eyes over black shoulders, in cracked brown varnish."""
    du, dv = g.sub(g.u, 0.5), g.sub(g.v, 0.6)
    head = g.math("SQRT", g.add(g.mul(g.mul(du, 1.25), g.mul(du, 1.25)), g.mul(g.mul(dv, 0.85), g.mul(dv, 0.85))))
    face = g.sub(1.0, g.smooth(0.11, 0.16, head))
    su, sv = g.mul(du, 1.1), g.sub(g.v, 0.05)
    body = g.math("SQRT", g.add(g.mul(su, su), g.mul(g.mul(sv, 1.3), g.mul(sv, 1.3))))
    shoulders = g.sub(1.0, g.smooth(0.38, 0.42, body))
    ground = g.ramp(g.noise(3, 3, 143, detail=5), [(0.2, (0.02, 0.012, 0.006)), (0.8, (0.07, 0.045, 0.02))])
    colour = g.mix(g.mul(shoulders, 0.9), ground, (0.008, 0.006, 0.006, 1))
    colour = g.mix(face, colour, (0.3, 0.26, 0.2, 1))
    ey = g.math("ABSOLUTE", g.sub(g.v, 0.63))
    eyes = g.mul(g.sub(1.0, g.smooth(0.015, 0.03, ey)),
                 g.sub(1.0, g.smooth(0.02, 0.035, g.math("ABSOLUTE", g.sub(g.math("ABSOLUTE", du), 0.045)))))
    colour = g.mix(g.mul(eyes, face), colour, (0.0, 0.0, 0.0, 1))
    crack = g.sub(1.0, g.smooth(0.0, 0.008, g.cells(24, 24, 141, "DISTANCE_TO_EDGE")))
    return grime(g, g.mix(g.mul(crack, 0.6), colour, (0.01, 0.008, 0.005, 1)), 142, 0.5), None


def clock_face(g):
    """An enamel dial: hour marks on a ring, a numeral ring in black, yellowed at the edge (one per tile)."""
    du, dv = g.sub(g.u, 0.5), g.sub(g.v, 0.5)
    radius = g.math("SQRT", g.add(g.mul(du, du), g.mul(dv, dv)))
    angle = g.math("ARCTAN2", dv, du)
    ticks = g.mul(g.step(0.93, g.add(g.mul(g.math("COSINE", g.mul(angle, 12)), 0.5), 0.5)),
                  g.mul(g.step(0.36, radius), g.sub(1.0, g.step(0.44, radius))))
    ring = g.sub(1.0, g.smooth(0.0, 0.006, g.math("ABSOLUTE", g.sub(radius, 0.46))))
    colour = g.mix(g.smooth(0.3, 0.5, radius), (0.55, 0.5, 0.38, 1), (0.25, 0.2, 0.1, 1))
    colour = g.mix(g.math("MAXIMUM", ticks, ring), colour, (0.01, 0.01, 0.01, 1))
    return colour, None


def grass(g):
    base = g.noise(30, 30, 151, detail=8, roughness=0.7)
    colour = g.ramp(base, [(0.3, (0.01, 0.02, 0.008)), (0.7, (0.04, 0.07, 0.02))])
    mud = g.smooth(0.55, 0.7, g.noise(3, 3, 152, 4))
    return g.mix(g.mul(mud, 0.7), colour, (0.04, 0.025, 0.012, 1)), base


def tiles(g):
    """Worn black and white floor tiles."""
    cu, cv = g.floor(g.mul(g.u, 8)), g.floor(g.mul(g.v, 8))
    checker = g.math("MODULO", g.add(cu, cv), 2.0)
    colour = g.mix(checker, (0.5, 0.48, 0.42, 1), (0.03, 0.03, 0.03, 1))
    fu, fv = g.fract(g.mul(g.u, 8)), g.fract(g.mul(g.v, 8))
    edge = g.math("MINIMUM", g.math("MINIMUM", fu, g.sub(1.0, fu)), g.math("MINIMUM", fv, g.sub(1.0, fv)))
    grout = g.sub(1.0, g.smooth(0.01, 0.04, edge))
    colour = g.mix(grout, colour, (0.1, 0.09, 0.07, 1))
    return grime(g, colour, 161, 0.6), g.sub(1.0, grout)


# name: (recipe, tile size in metres across u and v, bump strength)
RECIPES = {
    "floorboards": (floorboards, (1.2, 1.2), 0.5),
    "dark_wood": (dark_wood, (0.6, 0.6), 0.25),
    "wallpaper_green": (lambda g: wallpaper(g, (0.09, 0.13, 0.08, 1), (0.2, 0.22, 0.12, 1), 201), (0.6, 0.6), 0.15),
    "wallpaper_rose": (lambda g: wallpaper(g, (0.2, 0.09, 0.08, 1), (0.32, 0.25, 0.18, 1), 211), (0.6, 0.6), 0.15),
    "wallpaper_ochre": (lambda g: wallpaper(g, (0.22, 0.16, 0.06, 1), (0.1, 0.06, 0.03, 1), 221), (0.6, 0.6), 0.15),
    "plaster": (plaster, (1.5, 1.5), 0.35),
    "brick": (brick, (1.0, 1.0), 0.6),
    "paint_white": (lambda g: worn_paint(g, (0.42, 0.4, 0.34, 1), 231), (1.0, 1.0), 0.35),
    "paint_green": (lambda g: worn_paint(g, (0.06, 0.1, 0.07, 1), 241), (1.0, 1.0), 0.35),
    "rust": (rust, (0.5, 0.5), 0.5),
    "fabric": (lambda g: fabric(g, (0.2, 0.17, 0.12, 1), (0.12, 0.03, 0.03, 1)), (1.0, 1.0), 0.15),
    "rug": (rug, (1.0, 1.0), 0.2),
    "books": (books, (0.5, 0.25), 0.3),
    "chalkboard": (chalkboard, (1.0, 1.0), 0.0),
    "porcelain": (porcelain, (1.0, 1.0), 0.0),
    "stone": (stone, (1.0, 1.0), 0.5),
    "skin_pale": (lambda g: skin(g, (0.35, 0.32, 0.28), (0.12, 0.1, 0.09), 171), (0.5, 0.5), 0.4),
    "skin_charred": (lambda g: skin(g, (0.1, 0.06, 0.04), (0.02, 0.012, 0.01), 181), (0.5, 0.5), 0.5),
    "cloth": (cloth, (0.5, 0.5), 0.3),
    "leather_red": (lambda g: leather(g, (0.12, 0.02, 0.015, 1)), (1.0, 1.0), 0.3),
    "night": (night, (1.0, 1.0), 0.0),
    "portrait": (portrait, (1.0, 1.0), 0.0),
    "clock_face": (clock_face, (1.0, 1.0), 0.0),
    "grass": (grass, (2.0, 2.0), 0.4),
    "tiles": (tiles, (1.0, 1.0), 0.3),
}


def build(name, tree):
    """Draws the recipe `name` into the material node tree; returns (colour, height or None)."""
    recipe = RECIPES[name][0]
    return recipe(Graph(tree))

"""A small language for Blender shader graphs, so that a texture recipe reads as arithmetic on sockets.

Every pattern is a function of the bake plane's (u, v) in 0..1 and repeats at its edges: noise and cells are
sampled on a torus (u and v each walk a circle in 4D), stripes and grids use whole counts per tile.
"""

import math

TAU = 2 * math.pi


class Graph:
    def __init__(self, tree):
        self.tree = tree
        self.nodes = tree.nodes
        self.links = tree.links
        uv = self.node("ShaderNodeTexCoord")
        split = self.node("ShaderNodeSeparateXYZ", {0: uv.outputs["UV"]})
        self.u, self.v = split.outputs[0], split.outputs[1]

    def node(self, kind, inputs=None, **props):
        made = self.nodes.new(kind)
        for key, value in props.items():
            setattr(made, key, value)
        for key, value in (inputs or {}).items():
            self.set(made.inputs[key], value)
        return made

    def set(self, socket, value):
        if hasattr(value, "is_output"):
            self.links.new(value, socket)
        else:
            socket.default_value = value

    # ---- arithmetic ---------------------------------------------------------------------------------------

    def math(self, op, a, b=0.0, c=0.0, clamp=False):
        return self.node("ShaderNodeMath", {0: a, 1: b, 2: c}, operation=op, use_clamp=clamp).outputs[0]

    def add(self, a, b):
        return self.math("ADD", a, b)

    def sub(self, a, b):
        return self.math("SUBTRACT", a, b)

    def mul(self, a, b):
        return self.math("MULTIPLY", a, b)

    def fract(self, a):
        return self.math("FRACT", a)

    def floor(self, a):
        return self.math("FLOOR", a)

    def step(self, edge, a):
        """1 where a > edge."""
        return self.math("GREATER_THAN", a, edge)

    def smooth(self, low, high, a):
        return self.node("ShaderNodeMapRange", {0: a, 1: low, 2: high}, interpolation_type="SMOOTHSTEP").outputs[0]

    def wave(self, a, count):
        """0..1 cosine with `count` periods over a in 0..1."""
        return self.add(self.mul(self.math("COSINE", self.mul(a, TAU * count)), 0.5), 0.5)

    def cell_distance(self, count_u, count_v, jitter_u=None):
        """Distance from the middle of a grid cell (0 at the centre, 0.5 at an edge's middle)."""
        du = self.sub(self.fract(self.mul(self.u if jitter_u is None else jitter_u, count_u)), 0.5)
        dv = self.sub(self.fract(self.mul(self.v, count_v)), 0.5)
        return self.math("SQRT", self.add(self.mul(du, du), self.mul(dv, dv)))

    # ---- tileable fields ----------------------------------------------------------------------------------

    def torus(self, features_u, features_v, seed):
        """The point on a 4D torus for (u, v): about `features` noise features across each direction."""
        ru, rv = features_u / TAU, features_v / TAU
        x = self.mul(self.math("COSINE", self.mul(self.u, TAU)), ru)
        y = self.mul(self.math("SINE", self.mul(self.u, TAU)), ru)
        z = self.mul(self.math("COSINE", self.mul(self.v, TAU)), rv)
        w = self.add(self.mul(self.math("SINE", self.mul(self.v, TAU)), rv), seed * 3.17)
        vector = self.node("ShaderNodeCombineXYZ", {0: x, 1: y, 2: self.add(z, seed * 1.93)}).outputs[0]
        return vector, w

    def noise(self, features_u, features_v, seed=0, detail=4.0, roughness=0.5, distortion=0.0):
        vector, w = self.torus(features_u, features_v, seed)
        return self.node("ShaderNodeTexNoise", {"Vector": vector, "W": w, "Scale": 1.0, "Detail": detail,
                                                "Roughness": roughness, "Distortion": distortion},
                         noise_dimensions="4D").outputs["Fac"]

    def cells(self, features_u, features_v, seed=0, feature="F1", output="Distance"):
        vector, w = self.torus(features_u, features_v, seed)
        return self.node("ShaderNodeTexVoronoi", {"Vector": vector, "W": w, "Scale": 1.0},
                         voronoi_dimensions="4D", feature=feature).outputs[output]

    def random(self, index, seed=0):
        """A value in 0..1 fixed for each whole `index` (a board, a brick, a book)."""
        return self.node("ShaderNodeTexWhiteNoise", {"W": self.add(index, seed * 17.0)},
                         noise_dimensions="1D").outputs["Value"]

    # ---- colour -------------------------------------------------------------------------------------------

    def ramp(self, fac, stops):
        """Colour ramp over fac with (position, (r, g, b)) stops, linear colours."""
        node = self.node("ShaderNodeValToRGB", {"Fac": fac})
        elements = node.color_ramp.elements
        while len(elements) < len(stops):
            elements.new(0.5)
        for element, (position, colour) in zip(elements, stops):
            element.position = position
            element.color = (*colour, 1.0)
        return node.outputs["Color"]

    def mix(self, fac, a, b, blend="MIX"):
        node = self.node("ShaderNodeMix", {"Factor": fac}, data_type="RGBA", blend_type=blend, clamp_result=True)
        self.set(node.inputs[6], a)
        self.set(node.inputs[7], b)
        return node.outputs[2]

    def rgb(self, colour):
        return (*colour, 1.0)

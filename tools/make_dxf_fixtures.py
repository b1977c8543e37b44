#!/usr/bin/env python3
"""Writes the DXF fixtures of the import tests into tests/data/.

Each drawing is laid out as the CAD programs engineers use write them (R12
POLYLINE/VERTEX/SEQEND, R2000 LWPOLYLINE with subclass markers, padded group
codes, blocks), made here from scratch so that every group is known. Run it
again after changing a drawing; the tests read the files it writes.
"""

import math
import os

DATA = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "data")


def pairs_to_text(pairs, pad=False, eol="\r\n"):
    lines = []
    for code, value in pairs:
        lines.append(f"{code:>3}" if pad else str(code))
        lines.append(str(value))
    return eol.join(lines) + eol


def write(name, pairs, pad=False, eol="\r\n"):
    with open(os.path.join(DATA, name), "w", encoding="ascii", newline="") as f:
        f.write(pairs_to_text(pairs, pad, eol))


class Handles:
    def __init__(self, start=0x20):
        self.next = start

    def __call__(self):
        self.next += 1
        return format(self.next, "X")


# ------------------------------------------------------------------ R2000

def r2000_header(h, units=4):
    """$INSUNITS: 1 inches, 4 millimetres, 6 metres; None leaves it out."""
    out = [
        (0, "SECTION"), (2, "HEADER"),
        (9, "$ACADVER"), (1, "AC1015"),
        (9, "$HANDSEED"), (5, "FFFF"),
    ]
    if units is not None:
        out += [(9, "$INSUNITS"), (70, units)]
    return out + [(0, "ENDSEC")]


def r2000_tables(h, layers):
    out = [(0, "SECTION"), (2, "TABLES")]
    out += [(0, "TABLE"), (2, "LAYER"), (5, "2"), (100, "AcDbSymbolTable"), (70, len(layers))]
    for name, colour in layers:
        out += [(0, "LAYER"), (5, h()), (100, "AcDbSymbolTableRecord"), (100, "AcDbLayerTableRecord"),
                (2, name), (70, 0), (62, colour), (6, "CONTINUOUS")]
    out += [(0, "ENDTAB"), (0, "ENDSEC")]
    return out


def number(v):
    """As CAD programs write coordinates: up to 12 significant digits."""
    return f"{v:.12g}" if v != int(v) else f"{v:.1f}"


def lwpolyline(h, layer, points, closed, bulges=None):
    """bulges[i]: the bulge of the segment from vertex i (group 42 after its
    coordinates)."""
    out = [(0, "LWPOLYLINE"), (5, h()), (100, "AcDbEntity"), (8, layer), (100, "AcDbPolyline"),
           (90, len(points)), (70, 1 if closed else 0), (43, 0.0)]
    for i, (x, y) in enumerate(points):
        out += [(10, number(x)), (20, number(y))]
        if bulges and bulges.get(i):
            out += [(42, number(bulges[i]))]
    return out


def circle(h, layer, x, y, r):
    return [(0, "CIRCLE"), (5, h()), (100, "AcDbEntity"), (8, layer), (100, "AcDbCircle"),
            (10, number(x)), (20, number(y)), (30, "0.0"), (40, number(r))]


def r2000_section(entities, units=4, layers=(("0", 7), ("POLY", 2), ("STEEL", 3), ("REBAR", 1))):
    h = Handles()
    body = [(0, "SECTION"), (2, "ENTITIES")]
    for make in entities:
        body += make(h)
    body += [(0, "ENDSEC"), (0, "EOF")]
    return r2000_header(h, units) + r2000_tables(h, list(layers)) + body


def blocks_with_circle(h):
    """A block definition "MARK" holding a circle: not geometry of the section."""
    return [
        (0, "SECTION"), (2, "BLOCKS"),
        (0, "BLOCK"), (5, h()), (100, "AcDbEntity"), (8, "0"), (100, "AcDbBlockBegin"), (2, "MARK"),
        (70, 0), (10, "0.0"), (20, "0.0"), (30, "0.0"), (3, "MARK"), (1, ""),
    ] + circle(h, "0", 5000, 5000, 50) + [
        (0, "ENDBLK"), (5, h()), (100, "AcDbEntity"), (8, "0"), (100, "AcDbBlockEnd"),
        (0, "ENDSEC"),
    ]


def r2000_drawing():
    """An R2000 drawing: a closed LWPOLYLINE outline without closing vertex,
    circles on layers "0" and "REBAR", a text reading "10", a line, and a
    reference to a block holding a circle."""
    h = Handles()
    entities = [(0, "SECTION"), (2, "ENTITIES")]
    entities += lwpolyline(h, "POLY", [(0, 0), (500, 0), (500, 800), (0, 800)], closed=True)
    entities += circle(h, "0", 60, 60, 12.5)
    entities += circle(h, "REBAR", 440, 60, 12.5)
    entities += circle(h, "REBAR", 440, 740, 10)
    entities += circle(h, "0", 60, 740, 10)
    entities += [(0, "TEXT"), (5, h()), (100, "AcDbEntity"), (8, "0"), (100, "AcDbText"),
                 (10, "250.0"), (20, "400.0"), (30, "0.0"), (40, "20.0"), (1, "10"), (100, "AcDbText")]
    entities += [(0, "LINE"), (5, h()), (100, "AcDbEntity"), (8, "0"), (100, "AcDbLine"),
                 (10, "0.0"), (20, "0.0"), (30, "0.0"), (11, "500.0"), (21, "800.0"), (31, "0.0")]
    entities += [(0, "INSERT"), (5, h()), (100, "AcDbEntity"), (8, "0"), (100, "AcDbBlockReference"),
                 (2, "MARK"), (10, "0.0"), (20, "0.0"), (30, "0.0")]
    entities += [(0, "ENDSEC")]
    blocks = blocks_with_circle(h)
    return (r2000_header(h) + r2000_tables(h, [("0", 7), ("POLY", 2), ("REBAR", 1)]) + blocks + entities
            + [(0, "EOF")])


def closing_vertex_drawing():
    """An open LWPOLYLINE whose last vertex repeats the first, a steel plate as
    a closed LWPOLYLINE, and one circle drawn twice at the same centre; LF line
    ends and group codes padded to three characters."""
    h = Handles()
    entities = [(0, "SECTION"), (2, "ENTITIES")]
    entities += lwpolyline(h, "POLY", [(0, 0), (500, 0), (500, 800), (0, 800), (0, 0)], closed=False)
    entities += lwpolyline(h, "STEEL", [(100, 100), (400, 100), (400, 120), (100, 120)], closed=True)
    entities += circle(h, "REBAR", 250, 400, 16)
    entities += circle(h, "REBAR", 250, 400, 16)
    entities += [(0, "ENDSEC"), (0, "EOF")]
    return r2000_header(h) + r2000_tables(h, [("0", 7), ("POLY", 2), ("STEEL", 3), ("REBAR", 1)]) + entities


# ------------------------------------------------------------------ R12

def r12_polyline(layer, points):
    # The polyline's own point is the dummy (0, 0, 0) R12 writers put there.
    out = [(0, "POLYLINE"), (8, layer), (66, 1), (10, "0.0"), (20, "0.0"), (30, "0.0"), (70, 1)]
    for x, y in points:
        out += [(0, "VERTEX"), (8, layer), (10, f"{x:.1f}"), (20, f"{y:.1f}"), (30, "0.0")]
    out += [(0, "SEQEND"), (8, layer)]
    return out


def r12_drawing():
    """An R12 drawing without handles: an old-style POLYLINE outline with its
    VERTEX entities on the polyline's layer, a steel shape, circles on layer
    "0" (each circle's end marker is a code 0 after a layer value "0"), and
    an arc that the section cannot use."""
    entities = [(0, "SECTION"), (2, "ENTITIES")]
    entities += r12_polyline("POLY", [(-300, -300), (300, -300), (300, 300), (-300, 300)])
    entities += r12_polyline("STEEL", [(-100, -10), (100, -10), (100, 10), (-100, 10)])
    entities += [(0, "CIRCLE"), (8, "0"), (10, "-240.0"), (20, "-240.0"), (30, "0.0"), (40, "10.0")]
    entities += [(0, "CIRCLE"), (8, "0"), (10, "240.0"), (20, "240.0"), (30, "0.0"), (40, "10.0")]
    entities += [(0, "ARC"), (8, "0"), (10, "0.0"), (20, "0.0"), (30, "0.0"), (40, "50.0"), (50, "0.0"),
                 (51, "90.0")]
    entities += [(0, "ENDSEC"), (0, "EOF")]
    header = [(0, "SECTION"), (2, "HEADER"), (9, "$ACADVER"), (1, "AC1009"), (0, "ENDSEC")]
    tables = [(0, "SECTION"), (2, "TABLES"), (0, "TABLE"), (2, "LAYER"), (70, 3)]
    for name, colour in [("0", 7), ("POLY", 2), ("STEEL", 3)]:
        tables += [(0, "LAYER"), (2, name), (70, 0), (62, colour), (6, "CONTINUOUS")]
    tables += [(0, "ENDTAB"), (0, "ENDSEC")]
    return header + tables + entities


# ------------------------------------------------------------------ units, arcs, layers

def column_in(unit, scale):
    """The 400 x 600 mm column with four 25 mm bars, drawn in `unit` (mm per
    drawing unit: scale)."""
    s = 1.0 / scale
    return r2000_section([
        lambda h: lwpolyline(h, "POLY", [(0, 0), (400 * s, 0), (400 * s, 600 * s), (0, 600 * s)], closed=True),
        lambda h: circle(h, "REBAR", 50 * s, 50 * s, 12.5 * s),
        lambda h: circle(h, "REBAR", 350 * s, 50 * s, 12.5 * s),
        lambda h: circle(h, "REBAR", 350 * s, 550 * s, 12.5 * s),
        lambda h: circle(h, "REBAR", 50 * s, 550 * s, 12.5 * s),
    ], units=unit)


def rounded_rectangle():
    """A 400 x 600 outline with corners rounded to a radius of 50: eight
    vertices, a quarter arc (bulge tan 22.5°) after every second one."""
    b = math.tan(math.radians(22.5))
    pts = [(50, 0), (350, 0), (400, 50), (400, 550), (350, 600), (50, 600), (0, 550), (0, 50)]
    return pts, {1: b, 3: b, 5: b, 7: b}


def main_units_and_arcs():
    # Metres and inches: the same column, its lengths to be converted.
    write("dxf_metres.dxf", column_in(6, 1000))
    write("dxf_inches.dxf", column_in(1, 25.4))
    # No $INSUNITS at all: read as mm.
    write("dxf_no_units.dxf", column_in(None, 1))

    pts, bulges = rounded_rectangle()
    write("dxf_bulged_outline.dxf", r2000_section([
        lambda h: lwpolyline(h, "POLY", pts, closed=True, bulges=bulges),
        lambda h: circle(h, "REBAR", 60, 60, 10),
        lambda h: circle(h, "REBAR", 340, 540, 10),
    ]))

    # A round column of diameter 800 as two vertices joined by half circles.
    write("dxf_circle_two_bulges.dxf", r2000_section([
        lambda h: lwpolyline(h, "POLY", [(-400, 0), (400, 0)], closed=True, bulges={0: 1, 1: 1}),
        lambda h: circle(h, "REBAR", 0, 300, 12.5),
        lambda h: circle(h, "REBAR", 0, -300, 12.5),
    ]))

    # The round column as a CIRCLE on layer POLY, a round steel core as a
    # CIRCLE on layer STEEL, bars on REBAR and a circle of a dimension mark on
    # layer DIM (a bar, which the report's diameters show).
    write("dxf_circle_on_poly.dxf", r2000_section([
        lambda h: circle(h, "POLY", 0, 0, 400),
        lambda h: circle(h, "STEEL", 0, 0, 100),
        lambda h: circle(h, "REBAR", 300, 0, 12.5),
        lambda h: circle(h, "REBAR", -300, 0, 12.5),
        lambda h: circle(h, "REBAR", 0, 300, 12.5),
        lambda h: circle(h, "REBAR", 0, -300, 12.5),
        lambda h: circle(h, "DIM", 600, 600, 2),
    ], layers=(("0", 7), ("POLY", 2), ("STEEL", 3), ("REBAR", 1), ("DIM", 4))))

    # Layer names as another program writes them: in lower case.
    write("dxf_layer_lowercase.dxf", r2000_section([
        lambda h: lwpolyline(h, "poly", [(0, 0), (500, 0), (500, 800), (0, 800)], closed=True),
        lambda h: lwpolyline(h, "Steel", [(100, 100), (400, 100), (400, 120), (100, 120)], closed=True),
        lambda h: circle(h, "rebar", 250, 400, 16),
    ], layers=(("0", 7), ("poly", 2), ("Steel", 3), ("rebar", 1))))

    # The outline on a layer of its own name, bars on REBAR: no outline read.
    write("dxf_outline_on_other_layer.dxf", r2000_section([
        lambda h: lwpolyline(h, "CONCRETE", [(0, 0), (500, 0), (500, 800), (0, 800)], closed=True),
        lambda h: lwpolyline(h, "FRAME", [(-100, -100), (600, -100), (600, 900), (-100, 900)], closed=True),
        lambda h: circle(h, "REBAR", 60, 60, 12.5),
    ], layers=(("0", 7), ("CONCRETE", 2), ("FRAME", 8), ("REBAR", 1))))

    # An outline drawn as a bow tie: its halves cancel, it has no area.
    write("dxf_bow_tie.dxf", r2000_section([
        lambda h: lwpolyline(h, "POLY", [(0, 0), (400, 600), (400, 0), (0, 600)], closed=True),
    ]))

    # A circle of radius 0.000002: the section file would keep its diameter
    # as 0.00000.
    write("dxf_tiny_circle.dxf", r2000_section([
        lambda h: lwpolyline(h, "POLY", [(0, 0), (400, 0), (400, 600), (0, 600)], closed=True),
        lambda h: circle(h, "REBAR", 200, 300, 2e-6),
    ]))

    # A steel plate 0.000004 thick: the section file would keep it without
    # area.
    write("dxf_sliver.dxf", r2000_section([
        lambda h: lwpolyline(h, "POLY", [(0, 0), (400, 0), (400, 600), (0, 600)], closed=True),
        lambda h: lwpolyline(h, "STEEL", [(100, 300), (300, 300), (300, 300.000004), (100, 300.000004)],
                             closed=True),
    ]))


# ------------------------------------------------------------------ malformed

def small_entities(extra):
    return ([(0, "SECTION"), (2, "ENTITIES")]
            + r12_polyline("POLY", [(0, 0), (400, 0), (400, 400), (0, 400)]) + extra)


def main():
    write("dxf_r2000_lwpolyline.dxf", r2000_drawing())
    write("dxf_closing_vertex_lf.dxf", closing_vertex_drawing(), pad=True, eol="\n")
    write("dxf_r12_polyline.dxf", r12_drawing(), pad=True)

    # A vertex's x is "12,5": a comma where the period belongs.
    bad = small_entities([(0, "CIRCLE"), (8, "REBAR"), (10, "12,5"), (20, "50.0"), (40, "10.0"),
                          (0, "ENDSEC"), (0, "EOF")])
    write("dxf_not_a_number.dxf", bad)

    # Cut after the second VERTEX of the outline: no SEQEND, ENDSEC or EOF.
    cut = [(0, "SECTION"), (2, "ENTITIES"), (0, "POLYLINE"), (8, "POLY"), (66, 1), (70, 1),
           (0, "VERTEX"), (8, "POLY"), (10, "0.0"), (20, "0.0"),
           (0, "VERTEX"), (8, "POLY"), (10, "400.0"), (20, "0.0")]
    write("dxf_cut_in_entity.dxf", cut)

    # A circle's type line among the last eleven lines, and group code 10 as
    # the very last line.
    with open(os.path.join(DATA, "dxf_ends_after_group_code.dxf"), "w", encoding="ascii", newline="") as f:
        f.write(pairs_to_text(small_entities([])) + "0\r\nCIRCLE\r\n8\r\nREBAR\r\n10\r\n")

    # Only things the section cannot use.
    nothing = [(0, "SECTION"), (2, "ENTITIES"),
               (0, "LINE"), (8, "0"), (10, "0.0"), (20, "0.0"), (11, "10.0"), (21, "0.0"),
               (0, "TEXT"), (8, "0"), (10, "0.0"), (20, "0.0"), (40, "2.5"), (1, "NO SECTION HERE"),
               (0, "ENDSEC"), (0, "EOF")]
    write("dxf_no_geometry.dxf", nothing)

    with open(os.path.join(DATA, "dxf_binary.dxf"), "wb") as f:
        f.write(b"AutoCAD Binary DXF\r\n\x1a\x00" + bytes([0, 0]) + b"SECTION\x00" + bytes([2, 0]) + b"ENTITIES\x00")

    open(os.path.join(DATA, "dxf_empty.dxf"), "wb").close()

    main_units_and_arcs()


if __name__ == "__main__":
    main()

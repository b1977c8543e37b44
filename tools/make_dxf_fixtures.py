#!/usr/bin/env python3
"""Writes the DXF fixtures of the import tests into tests/data/.

Each drawing is laid out as the CAD programs engineers use write them (R12
POLYLINE/VERTEX/SEQEND, R2000 LWPOLYLINE with subclass markers, padded group
codes, blocks), made here from scratch so that every group is known. Run it
again after changing a drawing; the tests read the files it writes.
"""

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

def r2000_header(h):
    return [
        (0, "SECTION"), (2, "HEADER"),
        (9, "$ACADVER"), (1, "AC1015"),
        (9, "$HANDSEED"), (5, "FFFF"),
        (9, "$INSUNITS"), (70, 4),
        (0, "ENDSEC"),
    ]


def r2000_tables(h, layers):
    out = [(0, "SECTION"), (2, "TABLES")]
    out += [(0, "TABLE"), (2, "LAYER"), (5, "2"), (100, "AcDbSymbolTable"), (70, len(layers))]
    for name, colour in layers:
        out += [(0, "LAYER"), (5, h()), (100, "AcDbSymbolTableRecord"), (100, "AcDbLayerTableRecord"),
                (2, name), (70, 0), (62, colour), (6, "CONTINUOUS")]
    out += [(0, "ENDTAB"), (0, "ENDSEC")]
    return out


def lwpolyline(h, layer, points, closed):
    out = [(0, "LWPOLYLINE"), (5, h()), (100, "AcDbEntity"), (8, layer), (100, "AcDbPolyline"),
           (90, len(points)), (70, 1 if closed else 0), (43, 0.0)]
    for x, y in points:
        out += [(10, f"{x:.1f}"), (20, f"{y:.1f}")]
    return out


def circle(h, layer, x, y, r):
    return [(0, "CIRCLE"), (5, h()), (100, "AcDbEntity"), (8, layer), (100, "AcDbCircle"),
            (10, f"{x:.1f}"), (20, f"{y:.1f}"), (30, "0.0"), (40, f"{r:.1f}")]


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


if __name__ == "__main__":
    main()

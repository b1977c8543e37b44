"""Reads each DXF file named on the command line with ezdxf, audits it and
prints one line per file: the name, the number of audit errors, and the
section's entities as ezdxf sees them (polylines with their vertex counts,
circles with centre and radius). Exit status 1 when a file has audit errors."""

import sys

import ezdxf

failed = False
for path in sys.argv[1:]:
    doc = ezdxf.readfile(path)
    auditor = doc.audit()
    parts = []
    for e in doc.modelspace():
        kind = e.dxftype()
        if kind == "POLYLINE":
            closed = "closed" if e.is_closed else "open"
            parts.append(f"POLYLINE {e.dxf.layer} {len(e.vertices)} {closed}")
        elif kind == "CIRCLE":
            c = e.dxf.center
            parts.append(f"CIRCLE {e.dxf.layer} {c.x:.3f} {c.y:.3f} {e.dxf.radius:.3f}")
        else:
            parts.append(kind)
    print(f"{path}: errors {len(auditor.errors)}: " + "; ".join(parts))
    for err in auditor.errors:
        print(f"  {err.message}")
    failed = failed or len(auditor.errors) > 0
sys.exit(1 if failed else 0)

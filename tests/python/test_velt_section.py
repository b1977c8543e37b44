"""The Python module against the batch program, its errors, its arrays and
how it shares the interpreter while an analysis runs."""

import _thread
import csv
import io
import os
import subprocess
import threading
import time

import numpy as np
import pytest

import velt_section as vs

CLI = os.environ["VELT_CLI"]
EXAMPLES = os.environ["VELT_EXAMPLES"]
DATA = os.environ["VELT_TEST_DATA"]
COLUMN = os.path.join(EXAMPLES, "column.sec")
LOADS = os.path.join(EXAMPLES, "loads.csv")


def cli(*args, status=0):
    done = subprocess.run([CLI, *args], capture_output=True, text=True)
    assert done.returncode == status, done.stderr
    return done.stdout


def cli_rows(*args, status=0):
    return list(csv.DictReader(io.StringIO(cli(*args, status=status))))


def num(v):
    """A number as the batch program prints it."""
    return "%.10g" % (0.0 if v == 0 else v)


def same(values, column):
    assert [num(v) if np.isfinite(v) else "" for v in values] == column


@pytest.fixture(scope="module")
def square():
    """A 1000 x 1000 mm column with 20 bars of 32 mm, meshed finely enough
    that its surface of many steps takes a while."""
    s = vs.Section.typical(0, B=1000, H=1000, num1=6, dia1=32, num2=6, dia2=32, d1=60)
    s.mesh(8)
    return s


LONG_SURFACE_STEPS = 400


@pytest.mark.parametrize(
    "kind, index, values",
    [
        ("typical", 0, {"B": 600, "H": 450.5, "num1": 3, "dia1": 28, "rot": 15}),
        ("typical", 2, {"D": 700, "num1": 10, "nseg": 36}),
        ("steel", 3, {"D": 500, "W": 300, "T": 20, "t": 12.5}),
        ("composite", 3, {"B": 900, "H": 900, "W1": 350, "D1": 450}),
    ],
)
def test_builders_write_the_batch_programs_file(tmp_path, kind, index, values):
    cli("build", kind, str(index), *[f"--set={k}={v}" for k, v in values.items()], "-o", str(tmp_path / "cli.sec"))
    getattr(vs.Section, kind)(index, **values).write(str(tmp_path / "py.sec"))
    assert (tmp_path / "py.sec").read_bytes() == (tmp_path / "cli.sec").read_bytes()


def test_analyses_give_the_batch_programs_numbers():
    s = vs.Section.read(COLUMN)
    mesh = s.mesh(40)
    figures = dict(line.split(" ") for line in cli("mesh", COLUMN, "--mesh-size", "40").splitlines())
    assert {k: num(v) for k, v in mesh.items()} == figures

    pm = s.pm_curve(30, steps=8)
    rows = cli_rows("pm", COLUMN, "--angle", "30", "--pm-steps", "8", "--mesh-size", "40")
    for field, values in [("P", pm.P_kN), ("MX", pm.MX_kNm), ("MY", pm.MY_kNm), ("M", pm.M_kNm)]:
        same(values, [r[field] for r in rows])
    assert [int(r["Converged"]) for r in rows] == list(pm.converged)

    mm = s.mm_contour(800, steps=12)
    rows = cli_rows("mm", COLUMN, "--axial", "800", "--mm-steps", "12", "--mesh-size", "40")
    same(mm.MX_kNm, [r["MX"] for r in rows])
    same(mm.MY_kNm, [r["MY"] for r in rows])
    same(mm.angle_deg, [r["Angle"] for r in rows])

    mphi = s.mphi_curve(500, steps=6, axis="y")
    rows = cli_rows("mphi", COLUMN, "--axial", "500", "--mphi-steps", "6", "--axis", "y", "--mesh-size", "40")
    same(mphi.M_kNm, [r["M"] for r in rows])
    same(mphi.phi_per_m, [r["Phi"] for r in rows])

    pmm = s.pmm_surface(steps=4)
    rows = cli_rows("pmm", COLUMN, "--pm-steps", "4", "--mesh-size", "40")
    same(pmm.P_kN.ravel(), [r["P"] for r in rows])
    same(pmm.MY_kNm.ravel(), [r["MY"] for r in rows])

    s.import_loads(LOADS)
    check = s.check()
    rows = cli_rows("check", COLUMN, "--loads", LOADS, "--mesh-size", "40")
    same(check.load_fraction, [r["Load_Fraction"] for r in rows])
    assert check.names == [r["LoadComb"] for r in rows]

    # The same combinations as a table, and the state at the critical one.
    table = np.array([[float(r["P"]), float(r["Mx"]), float(r["My"])] for r in rows])
    again = s.check(table, names=check.names)
    np.testing.assert_array_equal(again.load_fraction, check.load_fraction)
    state = s.state(combination="critical")
    text = cli("state", COLUMN, "--loads", LOADS, "--comb", "critical", "--mesh-size", "40")
    assert state.summary == text.splitlines()


def test_refused_input_raises_with_the_programs_message(tmp_path):
    s = vs.Section.read(COLUMN)
    cases = [
        (lambda: vs.Section.typical(0, B=-5), vs.InputError, "B"),
        (lambda: vs.Section.typical(0, X=5), vs.InputError, "has no such value (it has: B H"),
        (lambda: vs.Section.typical(0, B="wide"), vs.InputError, "'wide' is not a valid floating point value"),
        (lambda: vs.Section.steel(10), vs.InputError, "0 … 9"),
        (lambda: vs.shapes("timber"), vs.InputError, "typical, steel or composite"),
        (lambda: s.mesh(concrete="C99"), vs.InputError, "no concrete grade named 'C99'"),
        (lambda: s.mesh(size=0), vs.InputError, "greater than 0"),
        (lambda: s.pm_curve(0, steps=0), vs.InputError, "P-M axial-force steps"),
        (lambda: s.mm_contour(1e9), vs.InputError, "kN"),
        (lambda: s.mphi_curve(100, axis="z"), vs.InputError, "x or y"),
        (lambda: s.check(np.zeros((2, 2))), vs.InputError, "n x 3"),
        (lambda: s.check([[0, 0, float("nan")]]), vs.InputError, "not a number"),
        (lambda: s.state(combination=0, plane=(0, 0, 0)), vs.InputError, "not both"),
        (lambda: s.state_at_load(-1e9, 0, 0), vs.NotComputedError, "load fraction"),
        (lambda: vs.Section.read(str(tmp_path / "missing.sec")), vs.FileError, "missing.sec"),
        (lambda: vs.Section.read(os.path.join(DATA, "bar_diameter_zero.sec")), vs.FileError, "line"),
        (lambda: vs.Section.from_dxf(os.path.join(DATA, "dxf_binary.dxf")), vs.FileError, "binary"),
        (lambda: s.write(str(tmp_path / "no" / "such" / "folder.sec")), OSError, "folder.sec"),
    ]
    for call, error, text in cases:
        with pytest.raises(error) as raised:
            call()
        assert text in str(raised.value)
    assert issubclass(vs.InputError, ValueError) and issubclass(vs.FileError, OSError)
    # A refused input changed nothing: the section still analyses.
    assert s.pm_curve(0, steps=4).converged.all()


def test_results_have_their_shapes_and_units(tmp_path):
    s = vs.Section.typical(0, B=400, H=600)
    n = 7
    pm = s.pm_curve(0, steps=n)
    for a in (pm.P_kN, pm.MX_kNm, pm.MY_kNm, pm.M_kNm, pm.converged):
        assert a.shape == (2 * n + 2,)
    assert pm.planes.shape == (2 * n + 2, 3) and pm.converged.dtype == bool
    assert pm.converged.all() and np.isfinite(pm.planes).all()
    # kN: the curve spans the tension capacity to the squash load, which for
    # 400 x 600 mm of concrete lies in the thousands.
    assert pm.P_kN.min() == pytest.approx(pm.tension_kN) and 2000 < pm.squash_kN < 20000
    assert pm.P_kN.max() == pytest.approx(pm.squash_kN)

    assert s.mm_contour(1000, steps=12).MX_kNm.shape == (13,)
    assert s.mphi_curve(1000, steps=5).planes.shape == (6, 3)
    pmm = s.pmm_surface(steps=3)
    assert pmm.P_kN.shape == pmm.converged.shape == (6, 8)
    np.testing.assert_array_equal(pmm.angle_deg, [0, 30, 60, 90, 120, 150])

    # A load is carried by the plane its state finds (kN, kNm; P of the load
    # table compression negative, of the state compression positive), and the
    # state at a load fraction carries that fraction of it.
    at = s.state_at_load(-1500, 80, 120)
    np.testing.assert_allclose(at.forces, [1500, 80, 120], rtol=1e-3)
    assert at.strain.shape == at.stress_MPa.shape == (s.mesh()["NFIB"],)
    check = s.check(np.array([[-1500, 80, 120], [-300, 10, 5]]))
    assert check.load_fraction.shape == (2,) and check.planes.shape == (2, 3) and check.passes
    limit = s.state(combination=0)
    np.testing.assert_allclose(limit.forces, check.load_fraction[0] * np.array([1500, 80, 120]), rtol=1e-3)

    # A section through a DXF drawing and back keeps its figures.
    s.to_dxf(str(tmp_path / "column.dxf"))
    again = vs.Section.from_dxf(str(tmp_path / "column.dxf"))
    assert again.properties()["SECTION_AREA_mm2"] == pytest.approx(s.properties()["SECTION_AREA_mm2"])
    assert again.notes


def test_analysis_runs_beside_other_threads_and_stops_on_interrupt(square):
    ticks = []
    done = threading.Event()
    refused = []

    def ticker():
        while not done.is_set():
            ticks.append(time.monotonic())
            if not refused:
                try:
                    square.fibers()
                except RuntimeError as e:
                    refused.append(str(e))
            time.sleep(0.001)

    thread = threading.Thread(target=ticker)
    thread.start()
    try:
        start = time.monotonic()
        surface = square.pmm_surface(LONG_SURFACE_STEPS)
        end = time.monotonic()
    finally:
        done.set()
        thread.join()
    assert surface.converged.all()
    during = [t for t in ticks if start < t < end]
    assert len(during) >= 20, (len(during), end - start)
    full = end - start
    # The section in use is not changed from the other thread.
    assert refused and "in use" in refused[0]

    # Interrupted a tenth of the way in, the run stops well before its end
    # (the interrupt is looked at every 20 ms).
    timer = threading.Timer(full / 10, _thread.interrupt_main)
    start = time.monotonic()
    timer.start()
    try:
        with pytest.raises(KeyboardInterrupt):
            square.pmm_surface(LONG_SURFACE_STEPS)
        assert time.monotonic() - start < full / 10 + 0.02 + full / 3
    finally:
        timer.cancel()
        timer.join()
    # Cancelled, the section is free again.
    assert square.pm_curve(0, steps=4).converged.all()

"""A reinforced-concrete column with velt_section: its P-M curve about both
axes, the check of three load combinations, and a plot of both when
matplotlib is installed (python_column.png beside where it runs)."""

import numpy as np

import velt_section as vs

# 500 x 700 mm, three bars of 28 mm on each long face and two on each short
# one, 45 mm from the faces to the bar centres.
column = vs.Section.typical(0, B=500, H=700, num1=3, dia1=28, num2=2, dia2=28, d1=45)
mesh = column.mesh(size=25)
print(f"{mesh['NFIB']} fibers, concrete {mesh['SECTION_AREA']:.0f} mm2, bars {mesh['REBAR_RATIO']:.2f} %")

curves = {angle: column.pm_curve(angle) for angle in (0, 90)}
for angle, pm in curves.items():
    print(f"P-M at {angle} deg: squash load {pm.squash_kN:.0f} kN, largest moment {np.nanmax(pm.M_kNm):.0f} kNm")

# P (compression negative, as in the load table), MX, MY: kN and kNm.
loads = np.array([[-3200, 150, 280], [-1200, 60, 420], [250, 30, 40]])
check = column.check(loads, names=["gravity", "wind", "uplift"])
for name, fraction, failure in zip(check.names, check.load_fraction, check.failures):
    print(f"{name:8s} load fraction {fraction:.3f}" if not failure else f"{name:8s} not solved: {failure}")
print("the column carries every load" if check.passes else "the column does not carry every load")

try:
    import matplotlib

    matplotlib.use("Agg")
    import matplotlib.pyplot as plt
except ImportError:
    print("matplotlib is not installed: no plot")
else:
    fig, ax = plt.subplots()
    for angle, pm in curves.items():
        ax.plot(pm.M_kNm, pm.P_kN, label=f"P-M at {angle} deg")
    # Compression positive on the curve, negative in the load table; the
    # moment along each curve's direction is |M| of the load's component.
    ax.plot(np.abs(loads[:, 2]), -loads[:, 0], "o", label="loads (My)")
    ax.set_xlabel("M [kNm]")
    ax.set_ylabel("P [kN], compression positive")
    ax.legend()
    fig.savefig("python_column.png", dpi=120)
    print("plot written to python_column.png")

#pragma once
// The solver's fallback: a bracketed search of the limiting planes of strain
// for the state whose forces lie on a line B + μ·D, for the rare solve whose
// relaxed iteration does not settle.
//
// A limiting plane is fixed by the direction ψ of its strain gradient and by
// where its neutral axis lies; with u = X·cos ψ + Y·sin ψ and u_max, u_min the
// extremes of u over the control points, a parameter t in (0, 1) moves the
// neutral axis from the compressed end (t → 0: the tension end, every steel
// fiber yielded in tension) to beyond the far end (t → 1: uniform
// compression). Along t the strain of every fiber grows, so with monotonic
// laws the axial force grows too: at fixed ψ a bisection in t finds the plane
// of any reachable axial force, and a search of ψ between sign changes
// finds the direction.

#include <optional>

#include "analysis/fiber_section.h"
#include "analysis/load_fraction_solver.h"

namespace velt {

struct FoundPlane {
    Vec3 plane{};
    double mu = 0;
    long long passes = 0;  // fiber sweeps the search took
};

// The limiting plane of `rule` at `strain` for direction ψ (radians) and
// parameter t in (0, 1).
Vec3 limitPlane(const FiberSection& fs, LimitRule rule, double strain, double psi, double t);

// The direction ψ of a plane's strain gradient.
double limitPlaneDirection(const Vec3& plane);

// A start for a ray B = 0, D of tension whose elastic plane has no
// compressed point: near the tension vertex, the limiting plane turned
// towards where the ray passes the vertex and deep enough for its forces to
// have reached the ray's level. With μ > 0 the tension end itself, when the
// ray runs through the vertex. Nothing when no such plane is found.
std::optional<FoundPlane> tensionSideStart(const FiberSection& fs, LimitRule rule, double strain, const Vec3& D);

// The tension end, with μ, when the ray B = 0, D runs through it within the
// solver tolerance (the tension capacity has no moment across the ray);
// nothing otherwise. Takes no sweep.
std::optional<FoundPlane> tensionVertexOnRay(const FiberSection& fs, double strain, const Vec3& D);

// Every limiting plane whose forces lie on B + μ·D with μ > 0 within the
// solver tolerance, by a scan of the directions refined where the states
// turn quickly; in order of μ. A line at a fixed axial force whose contour
// does not enclose it meets the contour twice or not at all. `sweeps` grows
// by the fiber sweeps taken.
std::vector<FoundPlane> limitStatesOnLine(const FiberSection& fs, LimitRule rule, double strain, const Vec3& B,
                                          const Vec3& D, long long& sweeps);

// The limiting plane whose forces lie on B + μ·D with μ > 0 and within the
// solver tolerance; nothing when the search finds none (a load direction
// along the axial axis starts from the vertex it points to). The search looks near the direction
// `hint` first; without a hint, or finding nothing there, it scans every
// direction and takes, of several states, the one with the largest μ.
std::optional<FoundPlane> searchLimitPlane(const FiberSection& fs, LimitRule rule, double strain, const Vec3& B,
                                           const Vec3& D, std::optional<double> hint = std::nullopt);

}  // namespace velt

#pragma once
// Results of the last analyses, kept until the next run and never saved.
// Counted arrays follow the model's convention (see each field).

#include <vector>

namespace velt {

struct AnalysisResults {
    // P-M curve: points 1 … 2·PM_STEPS + 2 (element 0 unused), kN and kNm.
    std::vector<double> PM_P, PM_MX, PM_MY, PM_M;
    double NMAX = 0;  // squash load, kN
    double NMIN = 0;  // tension capacity, kN (negative)

    // Myy-Mzz contour: points 0 … MM_STEPS, kNm.
    std::vector<double> MM_MX, MM_MY;

    // Moment-curvature: points 0 … NSTEP; kNm and 1/m.
    std::vector<double> MPHI_M, MPHI_PHI;

    // P-M-M surface: rows 0 … 5 (curve at 30·row degrees), columns
    // 1 … 2·PM_STEPS + 2.
    std::vector<std::vector<double>> PMM_P, PMM_MX, PMM_MY;
};

}  // namespace velt

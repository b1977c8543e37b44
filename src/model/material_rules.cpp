#include "model/material_rules.h"

#include <cmath>
#include <initializer_list>
#include <utility>

namespace velt {

namespace {

std::optional<MaterialFault> firstNotPositive(std::initializer_list<std::pair<const char*, double>> values)
{
    for (const auto& [field, v] : values)
        if (!(v > 0) || !std::isfinite(v))
            return MaterialFault{field, "must be greater than 0"};
    return std::nullopt;
}

}  // namespace

std::optional<MaterialFault> concreteFault(const TMAT& m)
{
    if (auto f = firstNotPositive({{"EC", m.EC}, {"FC", m.FC}, {"EPS_0", m.EPS_0}, {"EPS_CU", m.EPS_CU}}))
        return f;
    // The stress-strain curve rises to its peak at EPS_0 and ends at EPS_CU.
    if (!(m.EPS_0 < m.EPS_CU))
        return MaterialFault{"EPS_0", "must be below the ultimate strain eps_cu"};
    return std::nullopt;
}

std::optional<MaterialFault> steelFault(const TMAT& m) { return firstNotPositive({{"ES", m.ES}, {"FY", m.FY}}); }

MaterialError::MaterialError(const MaterialFault& fault, const std::string& grade)
    : VeltError(fault.field + " of grade " + grade + " " + fault.reason + "."), fault_(fault)
{
}

}  // namespace velt

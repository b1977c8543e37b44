#pragma once
// What a material grade must satisfy to be used: the one place these rules
// live, for the material editor, the section file and the builders alike.

#include <optional>
#include <string>

#include "model/errors.h"
#include "model/records.h"

namespace velt {

// A value of a grade that cannot be: the field by its record name ("EC",
// "FC", "EPS_0", "EPS_CU", "ES", "FY") and why, as the end of a sentence
// ("must be greater than 0").
struct MaterialFault {
    std::string field;
    std::string reason;
};

// Concrete: EC, FC, EPS_0 and EPS_CU finite and above 0, and the strain at
// peak stress below the crushing strain. The first fault in that order.
std::optional<MaterialFault> concreteFault(const TMAT& m);

// Steel: ES and FY finite and above 0.
std::optional<MaterialFault> steelFault(const TMAT& m);

// A grade refused for `fault`; the message names the field and the grade.
class MaterialError : public VeltError {
public:
    MaterialError(const MaterialFault& fault, const std::string& grade);
    const MaterialFault& fault() const { return fault_; }

private:
    MaterialFault fault_;
};

}  // namespace velt

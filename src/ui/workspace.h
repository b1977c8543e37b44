#pragma once
// The one owner of the program's state: the application creates a Workspace
// and every window gets a reference to it.

#include "analysis/analysis_results.h"
#include "analysis/service_check.h"
#include "model/section_model.h"

namespace velt {

struct Workspace {
    SectionModel model = FormCreate();
    AnalysisResults results;
    // The limits the service checks of states at the load compare with.
    ServiceLimits serviceLimits;
};

}  // namespace velt

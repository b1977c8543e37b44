// A model file that reaches up into the analysis: the layering test must
// refuse it.
#include "analysis/load_check.h"
#include "model/section_model.h"

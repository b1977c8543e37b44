#pragma once
// "Check Section": what cannot be right in a section before it is meshed —
// bars outside the concrete, overlapping each other or a steel shape, steel
// shapes sticking out of the concrete or overlapping each other, outlines
// that cross themselves. The mesh would go through with any of them and the
// analysis would count material twice or where there is none.

#include <string>
#include <vector>

#include "model/section_model.h"

namespace velt {

// One sentence per problem, outline first, then steel shapes, then bars;
// empty when nothing was found. Shapes and bars are numbered from 1 as
// everywhere in the program. When there are more than `limit` problems,
// the first `limit` are listed and one more line says how many were left out.
std::vector<std::string> checkSection(const SectionModel& model, int limit = 50);

}  // namespace velt

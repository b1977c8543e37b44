#pragma once
// Whether the model holds work that the last open or save did not store: the
// model differs from what was last read or written exactly when the file it
// would write now differs.

#include <string>
#include <vector>

#include "io/sec_file.h"
#include "model/section_model.h"

namespace velt {

class ChangeTracker {
public:
    void markSaved(const SectionModel& model) { saved_ = SAVE_VELT_SEC_DATA(model); }
    bool changed(const SectionModel& model) const { return SAVE_VELT_SEC_DATA(model) != saved_; }

private:
    std::vector<std::string> saved_;
};

}  // namespace velt

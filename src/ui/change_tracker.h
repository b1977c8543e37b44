#pragma once
// Whether the model holds work that the last open or save did not store: the
// model differs from what was last read or written exactly when the file it
// would write now differs. A comparison rather than the undo history's clean
// mark, because the section also changes outside the history (the load
// table's edits, check results written back into the combinations), and
// because undoing back to what was saved is then "unchanged" by itself.
//
// Copies share what was saved: taking one (for the undo history) costs
// nothing, and two trackers are equal when they hold the same save.

#include <memory>
#include <string>
#include <vector>

#include "io/sec_file.h"
#include "model/section_model.h"

namespace velt {

class ChangeTracker {
public:
    void markSaved(const SectionModel& model)
    {
        saved_ = std::make_shared<const std::vector<std::string>>(SAVE_VELT_SEC_DATA(model));
    }
    bool changed(const SectionModel& model) const { return !saved_ || SAVE_VELT_SEC_DATA(model) != *saved_; }

    bool operator==(const ChangeTracker& other) const { return saved_ == other.saved_; }

private:
    std::shared_ptr<const std::vector<std::string>> saved_;
};

}  // namespace velt

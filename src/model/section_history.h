#pragma once
// One step of the section's undo history: the parts of the section a command
// changed, held as they are on the other side of the command. Undoing and
// redoing are the same exchange of those parts with the model's, so a step
// needs no knowledge of the command that made it.
//
// What a step covers: the document part of the model (SectionDocument: the
// section shape with its derived values, the load combinations with the
// critical one, the analysis settings), each part compared and exchanged
// whole, so a field added to a part is undone with it. The selection travels
// with the bars: a step that changed the section shape (or emptied the
// selection on the way) also brings back the selection it had; selecting
// alone is no step.
//
// Left out on purpose, so that undo never takes them back: the view state
// (centre, scale, display switches, placing settings), the mesh settings
// (size, grades, limit strain) and the mesh with everything computed with it.
// After an undo the mesh is compared with the section as after any edit: it
// is current again when the section is back to what it was meshed from, out
// of date otherwise.

#include <optional>

#include "model/section_model.h"

namespace velt {

class SectionStep {
public:
    // What a command may change, taken before it runs. Copies no mesh.
    static SectionModel capture(const SectionModel& model);

    // The step from `before` (a capture) to the model as it is now; nothing
    // when no covered part changed (a changed selection alone is no step).
    static std::optional<SectionStep> since(SectionModel&& before, const SectionModel& now);

    // Undo and redo alike: exchanges the recorded parts with the model's.
    void swap(SectionModel& model);

private:
    SectionModel other_;
    unsigned long long parts_ = 0;  // bit k: part k of the list is recorded
};

}  // namespace velt

#pragma once
// Whether the mesh belongs to the section as it is now. A mesh is current when
// what it would be computed from now (outline, steel shapes, bars, material
// table, chosen grades, mesh size) is what it was computed from; this is a
// comparison of two identities, never a flag that a command must remember to
// clear. The view, the status bar, the analysis windows and the batch program
// all ask here.

#include "model/section_model.h"

namespace velt {

// The identity of the mesh inputs as they are now: a 64-bit hash of every
// value that enters the fibers or the analysis through them. Analysis results
// record it so that a window can tell later whether they still belong to the
// section. Selection, view, display switches, load combinations and the rebar
// layout line do not take part.
MeshSource meshSourceOf(const SectionModel& model);

enum class MeshState {
    None,  // no fibers
    Current,  // fibers computed from the section as it is now
    OutOfDate,  // fibers of an earlier state of the section
};
MeshState meshState(const SectionModel& model);

// True when there are fibers and they belong to the section as it is now.
bool meshIsCurrent(const SectionModel& model);

// Records the current inputs as what the fibers were computed from; the mesh
// command calls it when it has written the fibers.
void recordMeshSource(SectionModel& model);

}  // namespace velt

#include "model/section_history.h"

#include <tuple>
#include <type_traits>
#include <utility>

namespace velt {

namespace {

// The parts of the document a step covers, each compared and exchanged
// whole. The selection is not one: a step takes it along when the section
// shape (which holds the bars) or the selection changed, but a changed
// selection alone makes no step.
using DocumentParts = std::tuple<SectionShape, RebarLine, SectionLoads, AnalysisSettings, ReportTitle>;
constexpr std::size_t PART_COUNT = std::tuple_size_v<DocumentParts>;
constexpr std::size_t SHAPE_PART = 0;
constexpr std::size_t SEL_BIT = PART_COUNT;
static_assert(std::is_same_v<std::tuple_element_t<SHAPE_PART, DocumentParts>, SectionShape>);
// Every part of the document is in the list (a part added to the document
// and not here changes its size): nothing of it can escape undo.
static_assert(sizeof(SectionDocument) == sizeof(SectionShape) + sizeof(RebarLine) + sizeof(SectionLoads) +
                                             sizeof(AnalysisSettings) + sizeof(ReportTitle));

template <class F>
void forEachPart(F&& f)
{
    [&]<std::size_t... K>(std::index_sequence<K...>)
    {
        (f(std::integral_constant<std::size_t, K>{}, std::type_identity<std::tuple_element_t<K, DocumentParts>>{}),
         ...);
    }
    (std::make_index_sequence<PART_COUNT>{});
}

template <class Part>
Part& part(SectionModel& m)
{
    return static_cast<Part&>(m);
}
template <class Part>
const Part& part(const SectionModel& m)
{
    return static_cast<const Part&>(m);
}

constexpr unsigned long long bit(std::size_t k) { return 1ull << k; }

}  // namespace

SectionModel SectionStep::capture(const SectionModel& model)
{
    SectionModel parts;
    static_cast<SectionDocument&>(parts) = static_cast<const SectionDocument&>(model);
    parts.SEL = model.SEL;
    return parts;
}

std::optional<SectionStep> SectionStep::since(SectionModel&& before, const SectionModel& now)
{
    SectionStep step;
    forEachPart([&]<class K, class P>(K k, std::type_identity<P>) {
        if (!(part<P>(before) == part<P>(now)))
            step.parts_ |= bit(k);
    });
    if (step.parts_ == 0)
        return std::nullopt;
    if ((step.parts_ & bit(SHAPE_PART)) || !(before.SEL == now.SEL))
        step.parts_ |= bit(SEL_BIT);
    // Only what the step exchanges is kept.
    forEachPart([&]<class K, class P>(K k, std::type_identity<P>) {
        if (!(step.parts_ & bit(k)))
            part<P>(before) = P{};
    });
    if (!(step.parts_ & bit(SEL_BIT)))
        before.SEL = {};
    step.other_ = std::move(before);
    return step;
}

void SectionStep::swap(SectionModel& model)
{
    using std::swap;
    forEachPart([&]<class K, class P>(K k, std::type_identity<P>) {
        if (parts_ & bit(k))
            swap(part<P>(model), part<P>(other_));
    });
    if (parts_ & bit(SEL_BIT))
        swap(model.SEL, other_.SEL);
}

}  // namespace velt

#include "model/section_history.h"

#include <tuple>
#include <type_traits>
#include <utility>

namespace velt {

namespace {

using M = SectionModel;

// The parts a step covers, each compared and exchanged whole. The selection
// comes last: a step takes it along when the bars or the selection changed,
// but a changed selection alone makes no step.
constexpr auto PARTS = std::make_tuple(
    &M::CONC_POLY, &M::STEEL_POLY, &M::REBAR_POLY, &M::BARS, &M::CONC_MAT, &M::STEEL_MAT, &M::FORCES, &M::CRIT_COMB,
    &M::PM_STEPS, &M::MM_STEPS, &M::CAD_PROGID, &M::REF_X, &M::REF_Y, &M::STEEL_CX, &M::STEEL_CY, &M::ZONE_XMIN,
    &M::ZONE_XMAX, &M::ZONE_YMIN, &M::ZONE_YMAX, &M::SEL);

constexpr std::size_t PART_COUNT = std::tuple_size_v<decltype(PARTS)>;
static_assert(PART_COUNT <= 64);
constexpr std::size_t SEL_PART = PART_COUNT - 1;
constexpr std::size_t BARS_PART = 3;
static_assert(std::get<BARS_PART>(PARTS) == &M::BARS && std::get<SEL_PART>(PARTS) == &M::SEL);

template <class F>
void forEachPart(F&& f)
{
    [&]<std::size_t... K>(std::index_sequence<K...>) { (f(std::integral_constant<std::size_t, K>{}, std::get<K>(PARTS)), ...); }(
        std::make_index_sequence<PART_COUNT>{});
}

constexpr unsigned long long bit(std::size_t k) { return 1ull << k; }

}  // namespace

SectionModel SectionStep::capture(const SectionModel& model)
{
    SectionModel parts;
    forEachPart([&](auto, auto member) { parts.*member = model.*member; });
    return parts;
}

std::optional<SectionStep> SectionStep::since(SectionModel&& before, const SectionModel& now)
{
    SectionStep step;
    forEachPart([&](auto k, auto member) {
        if (k != SEL_PART && !(before.*member == now.*member))
            step.parts_ |= bit(k);
    });
    if (step.parts_ == 0)
        return std::nullopt;
    if ((step.parts_ & bit(BARS_PART)) || !(before.SEL == now.SEL))
        step.parts_ |= bit(SEL_PART);
    // Only what the step exchanges is kept.
    forEachPart([&](auto k, auto member) {
        if (!(step.parts_ & bit(k)))
            before.*member = std::remove_reference_t<decltype(before.*member)>{};
    });
    step.other_ = std::move(before);
    return step;
}

void SectionStep::swap(SectionModel& model)
{
    forEachPart([&](auto k, auto member) {
        if (parts_ & bit(k)) {
            using std::swap;
            swap(model.*member, other_.*member);
        }
    });
}

}  // namespace velt

#include "model/mesh_source.h"

#include <bit>
#include <cstdint>
#include <ranges>
#include <string>
#include <type_traits>

#include "model/fields.h"

namespace velt {

namespace {

// FNV-1a over the bit patterns of the values, in a fixed order, taking every
// field of a record by its type. A count is hashed before its items so that
// moving a value from one list to the next changes the identity.
class Hasher {
public:
    void add(std::uint64_t v)
    {
        for (int i = 0; i < 8; ++i) {
            h_ ^= (v >> (8 * i)) & 0xffu;
            h_ *= 0x100000001b3ull;
        }
    }
    template <class T>
    void add(const T& v)
    {
        if constexpr (std::is_same_v<T, bool>) {
            add(static_cast<std::uint64_t>(v ? 1 : 0));
        } else if constexpr (std::is_floating_point_v<T>) {
            // 0 and -0 are the same value.
            add(std::bit_cast<std::uint64_t>(static_cast<double>(v) == 0 ? 0.0 : static_cast<double>(v)));
        } else if constexpr (std::is_integral_v<T> || std::is_enum_v<T>) {
            add(static_cast<std::uint64_t>(static_cast<std::int64_t>(v)));
        } else if constexpr (std::is_same_v<T, std::string>) {
            add(static_cast<std::uint64_t>(v.size()));
            for (const char c : v)
                add(static_cast<std::uint64_t>(static_cast<unsigned char>(c)));
        } else if constexpr (std::ranges::range<T>) {
            add(static_cast<std::uint64_t>(std::ranges::distance(v)));
            for (const auto& item : v)
                add(item);
        } else {
            static_assert(fields::isRecord<T>, "a field the mesh source cannot take apart");
            fields::visit(v, [&](const auto& field) { add(field); });
        }
    }
    std::uint64_t value() const { return h_; }

private:
    std::uint64_t h_ = 0xcbf29ce484222325ull;
};

}  // namespace

MeshSource meshSourceOf(const SectionModel& model)
{
    // Every field of the section's shape and of the mesh settings, by type.
    // The limit strain is not the mesh's but every result's: a result
    // computed at another limit is out of date like one of another mesh.
    Hasher h;
    h.add(static_cast<const SectionShape&>(model));
    h.add(static_cast<const MeshSettings&>(model));
    return h.value();
}

MeshState meshState(const SectionModel& model)
{
    if (model.NFIB() == 0)
        return MeshState::None;
    return model.MESH_SOURCE == meshSourceOf(model) ? MeshState::Current : MeshState::OutOfDate;
}

bool meshIsCurrent(const SectionModel& model) { return meshState(model) == MeshState::Current; }

void recordMeshSource(SectionModel& model) { model.MESH_SOURCE = meshSourceOf(model); }

}  // namespace velt

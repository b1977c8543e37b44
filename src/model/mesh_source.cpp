#include "model/mesh_source.h"

#include <bit>
#include <cstdint>

namespace velt {

namespace {

// FNV-1a over the bit patterns of the values, in a fixed order. A count is
// hashed before its items so that moving a value from one list to the next
// changes the identity.
class Hasher {
public:
    void add(std::uint64_t v)
    {
        for (int i = 0; i < 8; ++i) {
            h_ ^= (v >> (8 * i)) & 0xffu;
            h_ *= 0x100000001b3ull;
        }
    }
    // 0 and -0 are the same value.
    void add(double v) { add(std::bit_cast<std::uint64_t>(v == 0 ? 0.0 : v)); }
    void add(int v) { add(static_cast<std::uint64_t>(static_cast<std::int64_t>(v))); }
    void add(const TPOLYSHAPE& p)
    {
        add(p.NPOINT);
        for (int i = 0; i < p.NPOINT; ++i) {
            add(p.PT[static_cast<std::size_t>(i)].X);
            add(p.PT[static_cast<std::size_t>(i)].Y);
        }
    }
    void add(const Counted<TMAT>& table)
    {
        add(table.count());
        for (const TMAT& m : table)
            for (double v : {m.FCU, m.EC, m.EPS_0, m.FC, m.EPS_CU, m.FY1, m.FY, m.ES})
                add(v);
    }
    std::uint64_t value() const { return h_; }

private:
    std::uint64_t h_ = 0xcbf29ce484222325ull;
};

}  // namespace

MeshSource meshSourceOf(const SectionModel& model)
{
    Hasher h;
    h.add(model.CONC_POLY);
    h.add(model.NSTEELPOLY());
    for (const TPOLYSHAPE& p : model.STEEL_POLY)
        h.add(p);
    h.add(model.NBAR());
    for (const TBAR& b : model.BARS) {
        h.add(b.X);
        h.add(b.Y);
        h.add(b.DB);
    }
    h.add(model.CONC_MAT);
    h.add(model.STEEL_MAT);
    h.add(model.MESH_GRADES.concrete);
    h.add(model.MESH_GRADES.steel);
    h.add(model.MESH_GRADES.rebar);
    h.add(model.MESH_SIZE);
    // Not the mesh's but every result's: a result computed at another limit
    // is out of date like one of another mesh.
    h.add(model.LIMIT_STRAIN_SETTING.fromGrade ? 1 : 0);
    h.add(model.LIMIT_STRAIN_SETTING.value);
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

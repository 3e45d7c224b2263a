/*
 * Answers queries on the finished layout by copying out the matching points or merged surfaces,
 * and generates the world once.
 */
#include "content/world/CityLayout.h"

#include "content/world/WorldGenerator.h"

namespace world {

void TriangleList::append(const TriangleList& other) {
    // Taken before the vertices grow: with 4 already present, index 0 of `other` becomes 4.
    auto base = std::uint32_t(vertices.size());
    vertices.insert(vertices.end(), other.vertices.begin(), other.vertices.end());
    for (std::uint32_t i : other.indices) indices.push_back(base + i);
}

std::vector<SidewalkPoint> CityLayout::sidewalkPointsOf(int city) const {
    std::vector<SidewalkPoint> out;
    for (const SidewalkPoint& p : sidewalkPoints_)
        if (p.city == city) out.push_back(p);
    return out;
}

NavGeometry CityLayout::nav() const {
    NavGeometry all;
    for (const ScenePieces& s : pieces_) {
        all.sidewalk.append(s.nav.sidewalk);
        all.road.append(s.nav.road);
    }
    return all;
}

const CityLayout& layout() {
    // A local static is initialised on the first call alone.
    static const CityLayout generated = WorldGenerator().generate();
    return generated;
}

} // namespace world

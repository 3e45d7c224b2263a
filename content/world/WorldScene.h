#pragma once
// The parts of the world that load on their own: the game scene's base, the four city halves, the mountain.
#include <string_view>

namespace world {

enum class WorldScene { Base, BigCity1, BigCity2, SmallCity1, SmallCity2, Mountain, Count };

constexpr int kBigCity1Scene = 10;
constexpr int kBigCity2Scene = 11;
constexpr int kSmallCity1Scene = 12;
constexpr int kSmallCity2Scene = 13;
constexpr int kMountainScene = 14;

// The registered name of an additive world scene ("Big City 1", ..., "Mountain"); the base has none.
constexpr std::string_view scene_name(WorldScene s) {
    switch (s) {
    case WorldScene::BigCity1: return "Big City 1";
    case WorldScene::BigCity2: return "Big City 2";
    case WorldScene::SmallCity1: return "Small City 1";
    case WorldScene::SmallCity2: return "Small City 2";
    case WorldScene::Mountain: return "Mountain";
    default: return "";
    }
}

constexpr int scene_build_index(WorldScene s) {
    switch (s) {
    case WorldScene::BigCity1: return kBigCity1Scene;
    case WorldScene::BigCity2: return kBigCity2Scene;
    case WorldScene::SmallCity1: return kSmallCity1Scene;
    case WorldScene::SmallCity2: return kSmallCity2Scene;
    case WorldScene::Mountain: return kMountainScene;
    default: return -1;
    }
}

} // namespace world

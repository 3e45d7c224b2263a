#pragma once
// The game scene's intro clip: a camera flight over the big city that ends where the orbit camera will take over.
#include <vector>

#include "engine/anim/LegacyClip.h"
#include "engine/core/Handle.h"
#include "engine/math/Vector3.h"

namespace engine {
class GameObject;
}
class Game_Intro;

namespace content {

// A point of the flight: seconds from the start, where the camera is and where it looks (degrees).
struct FlightKey {
    float time;
    engine::Vector3 position;
    float yaw, pitch;
};

// Where the flight is at `time`: a smooth curve through the keys that neither overshoots a key's height or
// heading nor moves at the first and last key.
FlightKey flight_at(const std::vector<FlightKey>& keys, float time);

// The flight over the big city, from over the ocean across the shore and the blocks down into the player's street,
// ending on the orbit camera's view at (`yaw`, `pitch`).
std::vector<FlightKey> big_city_flight(engine::GameObject* player, float yaw, float pitch);

// Adds to the intro's object a virtual camera, above the orbit camera while the clip flies it along `keys`;
// the camera goes out when the clip ends and tells the intro so.
engine::LegacyClipPtr intro_flight_clip(engine::GameObject* introObject, engine::Ref<Game_Intro> intro,
                                        std::vector<FlightKey> keys);

} // namespace content

#include "content/IntroFlight.h"

#include <algorithm>
#include <memory>

#include "content/world/CityLayout.h"
#include "engine/core/GameObject.h"
#include "engine/math/Quaternion.h"
#include "engine/render/VirtualCamera.h"
#include "game/frame/Game_Intro.h"

using namespace engine;

namespace content {

namespace {

// Above the orbit camera's priority, so the flight is what the main camera shows.
constexpr int kFlightPriority = 50;
constexpr const char* kFlightCamera = "IntroCamera";

// The slope at key i: zero at the ends and wherever the neighbours turn back, so the curve stays within them.
float slope(float prev, float here, float next, float dtPrev, float dtNext) {
    if ((here - prev) * (next - here) <= 0) return 0;
    return (next - prev) / (dtPrev + dtNext);
}

float hermite(float a, float b, float ma, float mb, float span, float s) {
    const float s2 = s * s, s3 = s2 * s;
    return (2 * s3 - 3 * s2 + 1) * a + (s3 - 2 * s2 + s) * span * ma + (-2 * s3 + 3 * s2) * b +
           (s3 - s2) * span * mb;
}

float channel(const FlightKey& k, int c) {
    switch (c) {
    case 0: return k.position.x;
    case 1: return k.position.y;
    case 2: return k.position.z;
    case 3: return k.yaw;
    default: return k.pitch;
    }
}

} // namespace

FlightKey flight_at(const std::vector<FlightKey>& keys, float time) {
    if (keys.empty()) return {time, {}, 0, 0};
    if (time <= keys.front().time) return keys.front();
    if (time >= keys.back().time) return keys.back();
    size_t i = 0;
    while (keys[i + 1].time < time) ++i;
    const size_t n = keys.size();
    const float span = keys[i + 1].time - keys[i].time;
    const float s = span > 0 ? (time - keys[i].time) / span : 1;
    float v[5];
    for (int c = 0; c < 5; ++c) {
        auto m = [&](size_t j) {
            if (j == 0 || j + 1 == n) return 0.f;
            return slope(channel(keys[j - 1], c), channel(keys[j], c), channel(keys[j + 1], c),
                         keys[j].time - keys[j - 1].time, keys[j + 1].time - keys[j].time);
        };
        v[c] = hermite(channel(keys[i], c), channel(keys[i + 1], c), m(i), m(i + 1), span, s);
    }
    return {time, {v[0], v[1], v[2]}, v[3], v[4]};
}

std::vector<FlightKey> big_city_flight(GameObject* player, float yaw, float pitch) {
    const world::CityLayout& w = world::layout();
    const world::City& city = w.bigCity();
    const Vector3 spawn = player->transform()->position();
    // The street the player stands beside, which runs out onto the bridge.
    const float street = *std::min_element(city.roadZ.begin(), city.roadZ.end(), [&](float a, float b) {
        return std::abs(a - spawn.z) < std::abs(b - spawn.z);
    });
    const float shore = city.grid.xmax;
    const float ocean = (shore + w.smallCity().grid.xmin) * 0.5f;

    // Where the orbit camera will frame the player at the end of the flight.
    Vector3 end = spawn;
    if (GameObject* follow = GameObject::Find("PlayerFollowCamera")) {
        auto* vcam = follow->GetComponent<VirtualCamera>();
        Transform* root = player->transform()->Find("PlayerCameraRoot");
        if (vcam && root) {
            const Quaternion r = Quaternion::Euler(pitch, yaw, 0);
            end = root->position() + r * vcam->shoulderOffset - (r * Vector3::forward()) * vcam->cameraDistance;
        }
    }
    // Low over the water with the bridge and the skyline ahead; up over the beach and the blocks, swinging round
    // to look back east across the whole city to the ocean; down into the street and in behind the player.
    return {
        {0.0f, {ocean, 45, street - 170}, -55, 10},
        {2.5f, {shore + 30, 120, street - 100}, -70, 28},
        {5.0f, {city.grid.xmin + 80, 140, street}, 90, 32},
        {7.0f, {spawn.x - 150, 28, street}, 90, 10},
        {8.5f, end, yaw, pitch},
    };
}

LegacyClipPtr intro_flight_clip(GameObject* introObject, Ref<Game_Intro> intro, std::vector<FlightKey> keys) {
    GameObject* camera = GameObject::Create(kFlightCamera, introObject->transform());
    auto* vcam = camera->AddComponent<VirtualCamera>();
    vcam->priority = kFlightPriority;
    if (!keys.empty())
        camera->transform()->SetPositionAndRotation(keys.front().position,
                                                    Quaternion::Euler(keys.front().pitch, keys.front().yaw, 0));

    auto clip = std::make_shared<LegacyClip>();
    clip->name = "Intro";
    clip->length = keys.empty() ? 0 : keys.back().time;
    clip->onSample = [keys = std::move(keys), length = clip->length](GameObject& target, float normalized) {
        Transform* t = target.transform()->Find(kFlightCamera);
        if (!t) return;
        const FlightKey k = flight_at(keys, normalized * length);
        t->SetPositionAndRotation(k.position, Quaternion::Euler(k.pitch, k.yaw, 0));
        // Landed: the orbit camera takes over from here.
        t->gameObject()->SetActive(normalized < 1);
    };
    clip->events.push_back({clip->length, "", [intro] {
                                if (intro) intro->animationFinished = true;
                            }});
    return clip;
}

} // namespace content

#pragma once
// A clip for the legacy clip player: a length, keyframed properties or a per-frame callback, and timed events.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;

struct Keyframe {
    float time = 0;
    float value = 0;
};

// What a track drives on the object at `path` below the player's object ("" for the object itself).
enum class ClipProperty {
    LocalPositionX, LocalPositionY, LocalPositionZ,
    LocalScaleX, LocalScaleY, LocalScaleZ,
    LocalEulerX, LocalEulerY, LocalEulerZ,
    Active,     // above 0.5 active
    Field,      // a reflected field `field` of the component named `component` (its class name)
};

struct PropertyTrack {
    std::string path;
    ClipProperty property = ClipProperty::LocalPositionX;
    std::string component;
    std::string field;
    std::vector<Keyframe> keys;   // in time order; straight lines between them, held flat outside

    float Evaluate(float time) const;
};

// At `time` seconds: `fn` when set, otherwise the operation `functionName` (no arguments) of the first
// component on the player's object that reflects one.
struct ClipEvent {
    float time = 0;
    std::string functionName;
    std::function<void()> fn;
};

enum class WrapMode { Once, Loop, ClampForever };

struct LegacyClip {
    std::string name;
    float length = 1;   // seconds
    WrapMode wrapMode = WrapMode::Once;
    std::vector<PropertyTrack> tracks;
    // Called after the tracks each time the clip is sampled, with the time as a fraction of the length.
    std::function<void(GameObject& target, float normalizedTime)> onSample;
    std::vector<ClipEvent> events;
};

using LegacyClipPtr = std::shared_ptr<const LegacyClip>;

} // namespace engine

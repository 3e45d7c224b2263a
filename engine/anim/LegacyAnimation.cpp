/*
 * Plays one keyframed clip at a time. Each step moves the time on, writes the track values to
 * their targets, calls the clip's own callback and then sends the events in the interval just
 * passed. An event may stop the player or start another clip, so stepping holds its own reference
 * to the clip and compares it with the playing one after events.
 */
#include "engine/anim/LegacyAnimation.h"

#include <algorithm>

#include "engine/anim/AnimationClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

float PropertyTrack::Evaluate(float t) const {
    if (keys.empty()) return 0;
    if (t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    // The returns above leave t strictly between the first and last key, so `hi` is neither begin
    // nor end. Keys (0, 0) and (2, 10) at t = 0.5 give 0 + 10 * 0.5 / 2 = 2.5.
    auto hi = std::upper_bound(keys.begin(), keys.end(), t, [](float v, const Keyframe& k) { return v < k.time; });
    auto lo = hi - 1;
    float span = hi->time - lo->time;
    return span > 0 ? lo->value + (hi->value - lo->value) * (t - lo->time) / span : hi->value;
}

namespace {

void apply(GameObject& target, const PropertyTrack& track, float v) {
    Transform* t = track.path.empty() ? target.transform() : target.transform()->Find(track.path);
    if (!t) return;
    // Changes one axis and keeps the other two as they are now. The index is the distance from the
    // X enumerator, so LocalScaleZ gives 2; the enumerators must stay in X, Y, Z order.
    auto axis = [](Vector3 old, int i, float v) { (i == 0 ? old.x : i == 1 ? old.y : old.z) = v; return old; };
    switch (track.property) {
    case ClipProperty::LocalPositionX: case ClipProperty::LocalPositionY: case ClipProperty::LocalPositionZ:
        t->set_localPosition(axis(t->localPosition(), int(track.property) - int(ClipProperty::LocalPositionX), v));
        break;
    case ClipProperty::LocalScaleX: case ClipProperty::LocalScaleY: case ClipProperty::LocalScaleZ:
        t->set_localScale(axis(t->localScale(), int(track.property) - int(ClipProperty::LocalScaleX), v));
        break;
    case ClipProperty::LocalEulerX: case ClipProperty::LocalEulerY: case ClipProperty::LocalEulerZ:
        t->set_localEulerAngles(axis(t->localEulerAngles(), int(track.property) - int(ClipProperty::LocalEulerX), v));
        break;
    case ClipProperty::Active:
        if (t->gameObject()->activeSelf() != (v > 0.5f)) t->gameObject()->SetActive(v > 0.5f);
        break;
    case ClipProperty::Field:
        for (auto& c : t->gameObject()->components()) {
            if (c->type_name() != track.component) continue;
            ReflectFinder f(track.field);
            f.walk(*c);
            if (f.found) f.found->set(Value(double(v)));
            break;
        }
        break;
    }
}

} // namespace

void LegacyAnimation::AddClip(LegacyClipPtr c) {
    if (!c) return;
    for (auto& existing : clips)
        if (existing->name == c->name) { existing = c; return; }
    clips.push_back(std::move(c));
}

LegacyClipPtr LegacyAnimation::GetClip(const std::string& name) const {
    if (clip && clip->name == name) return clip;
    for (auto& c : clips)
        if (c->name == name) return c;
    return nullptr;
}

bool LegacyAnimation::Play() { return clip && Play(clip->name); }

bool LegacyAnimation::Play(const std::string& name) {
    if (IsPlaying(name)) return true;
    LegacyClipPtr c = GetClip(name);
    if (!c) {
        Log::warning("no clip '" + name + "' on " + gameObject()->name);
        return false;
    }
    playing_ = c;
    time_ = 0;
    fired_ = -1;   // events at time 0 fire with the first step
    sample(0);
    return true;
}

void LegacyAnimation::Stop() { playing_ = nullptr; }

float LegacyAnimation::normalizedTime() const {
    return playing_ && playing_->length > 0 ? time_ / playing_->length : 0;
}

void LegacyAnimation::OnEnable() {
    if (playAutomatically) Play();
}

void LegacyAnimation::Update() { Advance((unscaledTime ? Time::unscaledDeltaTime : Time::deltaTime) * speed); }

void LegacyAnimation::Advance(float dt) {
    LegacyClipPtr c = playing_;
    if (!c || dt < 0) return;
    float len = std::max(c->length, 0.f);
    float t = time_ + dt;
    // A looping clip of zero length stays in this branch, since taking off a length of 0 below
    // would never bring t under it.
    if (t < len || (c->wrapMode == WrapMode::Loop && len <= 0)) {
        time_ = t;
        sample(t);
        fire(fired_, t);
        return;
    }
    if (c->wrapMode == WrapMode::Loop) {
        // Each pass over the end fires the rest of the events, then those from the start again.
        for (int laps = 0; t >= len && laps < 100; ++laps) {
            // With length 1, time 0.9 and dt 0.3, this fires (0.9, 1] and leaves t = 0.2; the call
            // after the loop fires (-1, 0.2], so an event at 0 comes round on each pass.
            fire(fired_, len);
            if (playing_ != c) return;
            t -= len;
            fired_ = -1;
        }
        time_ = t;
        sample(t);
        fire(fired_, t);
        return;
    }
    time_ = len;
    sample(len);
    fire(fired_, len);
    // ClampForever keeps the clip playing: later steps sample the end again, and the empty range
    // from len to len fires nothing.
    if (playing_ == c && c->wrapMode == WrapMode::Once) playing_ = nullptr;
}

void LegacyAnimation::sample(float t) {
    LegacyClipPtr c = playing_;
    if (!c) return;
    GameObject& target = *gameObject();
    for (auto& track : c->tracks) apply(target, track, track.Evaluate(t));
    if (c->onSample) c->onSample(target, c->length > 0 ? std::clamp(t / c->length, 0.f, 1.f) : 1.f);
}

void LegacyAnimation::fire(float from, float to) {
    LegacyClipPtr c = playing_;
    if (!c) return;
    // Recorded before the events run, so that a Play called from one can reset it to -1 without
    // being overwritten.
    fired_ = to;
    for (auto& e : c->events) {
        if (e.time <= from || e.time > to) continue;
        SendAnimationEvent(*gameObject(), e.functionName, e.fn);
        if (playing_ != c) return;   // the event stopped or replaced the clip
    }
}

} // namespace engine

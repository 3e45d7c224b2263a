#include "content/CarTuning.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/physics/WheelHit.h"
#include "game/vehicles/AIVehicle.h"
#include "game/vehicles/GameControl.h"
#include "game/vehicles/VehicleControl.h"

using namespace engine;

namespace content {

namespace {

constexpr float kDt = 0.02f;
// Long enough for a minute at the top speed.
constexpr float kStripLength = 5000;
constexpr float kStripWidth = 3000;

// Counts the frames in which the car's own colliders touch the strip.
class StripContacts : public Component {
public:
    Collider* strip = nullptr;
    int frames = 0;
    void OnCollisionEnter(const Collision& c) override { count(c); }
    void OnCollisionStay(const Collision& c) override { count(c); }

private:
    long long lastFrame = -1;
    void count(const Collision& c) {
        if (c.collider != strip || Time::frameCount == lastFrame) return;
        lastFrame = Time::frameCount;
        ++frames;
    }
};

struct Run {
    VehicleControl* vc = nullptr;
    Rigidbody* body = nullptr;
    AIVehicle* health = nullptr;
    StripContacts* contacts = nullptr;
    float t = 0;

    // Damage is left out unless asked for: a run that ends in a crash must not wreck the car or leave its
    // loose parts lying under its wheels.
    explicit Run(const Template& car, float slopeDegrees = 0, bool damage = false) {
        World::reset();
        Log::set_enabled(false);
        Input::Reset();
        GameControl::ResetInputs();
        GameObject* ground = GameObject::Create("Strip");
        ground->transform()->set_rotation(Quaternion::Euler(-slopeDegrees, 0, 0));
        ground->transform()->set_position(ground->transform()->rotation() * Vector3{0, -0.5f, kStripLength * 0.5f - 50});
        auto* strip = ground->AddComponent<BoxCollider>();
        strip->size = {kStripWidth, 1, kStripLength};
        GameObject* gc = GameObject::Create("GameControl");
        gc->AddComponent<GameControl>()->controlMode = ControlMode::touch;
        Vector3 at = ground->transform()->rotation() * Vector3{0, 0.05f, 0};
        GameObject* o = Instantiate(car, at, ground->transform()->rotation());
        vc = o->GetComponent<VehicleControl>();
        health = o->GetComponent<AIVehicle>();
        if (!damage) {
            if (health) health->crashDamage = 0;
            vc->frontDetachs.clear();
            vc->backDetachs.clear();
        }
        contacts = o->AddComponent<StripContacts>();
        contacts->strip = strip;
        body = o->GetComponent<Rigidbody>();
        // A car left on a slope stands on its parking brakes from the start.
        if (slopeDegrees != 0) vc->SetVehicle_Player(false);
        frames(50);   // settle on the springs
    }
    ~Run() {
        GameControl::ResetInputs();
        World::reset();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            World::get().frame(kDt);
            t += kDt;
        }
    }
    float speed() const { return vc->speed; }
    Vector3 position() const { return vc->transform()->position(); }
    float slip(size_t wheel) const {
        WheelHit hit;
        return vc->wheels[wheel].collider->GetGroundHit(hit) ? std::abs(hit.sidewaysSlip) : 0.0f;
    }
    bool grounded() const {
        for (const auto& w : vc->wheels)
            if (!w.collider->isGrounded()) return false;
        return true;
    }
    float maxSlip() const {
        float s = 0;
        for (size_t i = 0; i < 4; ++i) s = std::max(s, slip(i));
        return s;
    }
    void drive() { vc->SetVehicle_Player(true); }
    // Throttle up to `hud` speed; false if it never got there.
    bool reach(float hud, float limit = 60) {
        GameControl::accelFwd = 1;
        float until = t + limit;
        while (speed() < hud && t < until) frames(1);
        return speed() >= hud;
    }
    // Metres to a stop from here, and the largest slip on the way.
    float stop(bool handBrake, float& slipSeen) {
        GameControl::accelFwd = 0;
        GameControl::accelBack = handBrake ? 0.0f : -1.0f;
        GameControl::brake = handBrake;
        const Vector3 from = position();
        const float until = t + 30;
        slipSeen = 0;
        do {
            frames(1);
            slipSeen = std::max(slipSeen, maxSlip());
        } while (speed() > 1 && t < until);
        GameControl::accelBack = 0;
        GameControl::brake = false;
        return Vector3::Distance(from, position());
    }
};

// A minute of full throttle from a standstill, with the car's own crash damage.
void accelerate(const Template& car, CarTuningFigures& f) {
    Run r(car, 0, true);
    r.drive();
    GameControl::accelFwd = 1;
    int gear = r.vc->currentGear;
    const float start = r.t;
    const int touchedBefore = r.contacts->frames;
    const float healthBefore = r.health ? r.health->currentHealth : 0;
    const Ref<VehicleControl> alive = r.vc;
    while (r.t - start < 60) {
        r.frames(1);
        if (!alive) {   // crashed until it blew up
            f.healthLost = healthBefore;
            return;
        }
        if (r.vc->currentGear > gear && gear >= 1) f.upShifts.push_back(r.speed());
        gear = r.vc->currentGear;
        if (f.zeroTo100 == 0 && r.speed() >= 100) f.zeroTo100 = r.t - start;
        if (f.zeroToTrue100 == 0 && r.body->velocity().magnitude() * 3.6f >= 100) f.zeroToTrue100 = r.t - start;
        // Only on all four wheels: a car that leaves the strip would count its fall.
        if (r.grounded()) f.topSpeed = std::max(f.topSpeed, r.speed());
        const Vector3 heading = r.vc->transform()->forward();
        f.headingDrift = std::max(f.headingDrift, Vector3::Angle({heading.x, 0, heading.z}, Vector3::forward()));
        f.pitch = std::max(f.pitch, std::abs(std::asin(Mathf::Clamp(heading.y, -1.0f, 1.0f))) * Mathf::Rad2Deg);
    }
    f.bodyTouches = r.contacts->frames - touchedBefore;
    if (r.health) f.healthLost = healthBefore - r.health->currentHealth;
}

void braking(const Template& car, CarTuningFigures& f) {
    for (bool hand : {false, true}) {
        Run r(car);
        r.drive();
        if (!r.reach(100)) continue;
        float slip = 0;
        float d = r.stop(hand, slip);
        if (hand) {
            f.stopHandBrake = d;
        } else {
            f.stopPedal = d;
            f.straightBrakeSlip = slip;
        }
    }
}

// Circles at a held speed with the steering wound in slowly; lateral g is speed times yaw rate.
void circles(const Template& car, float hud, float (&g)[3]) {
    Run r(car);
    r.drive();
    if (!r.reach(hud)) return;
    const float thresholds[3] = {0.4f, 0.5f, 0.6f};
    const float start = r.t;
    while (r.t - start < 30 && g[2] == 0) {
        const float steer = std::min(1.0f, (r.t - start) / 25);
        GameControl::steerAmount = steer;
        GameControl::accelFwd = r.speed() < hud ? 1.0f : 0.0f;
        r.frames(1);
        const float lateral = r.body->velocity().magnitude() * std::abs(r.body->angularVelocity().y) / 9.81f;
        const float s = r.maxSlip();
        for (int k = 0; k < 3; ++k)
            if (g[k] == 0 && s > thresholds[k]) g[k] = lateral;
    }
}

void handBrakeTurn(const Template& car, CarTuningFigures& f) {
    Run r(car);
    r.drive();
    if (!r.reach(60)) return;
    GameControl::steerAmount = 1;
    GameControl::brake = true;
    const float start = r.t;
    while (r.t - start < 3 && r.speed() > 1) {
        r.frames(1);
        const float s = std::max(r.slip(2), r.slip(3));
        f.handBrakeRearSlip = std::max(f.handBrakeRearSlip, s);
        if (s > 0.6f) f.handBrakeSlideTime += kDt;
    }
}

void standing(const Template& car, CarTuningFigures& f) {
    {
        Run r(car);
        r.drive();
        for (int i = 0; i < 500; ++i) {
            r.frames(1);
            f.standstillSpeed = std::max(f.standstillSpeed, r.speed());
        }
    }
    Run r(car, std::atan(0.1f) * Mathf::Rad2Deg);
    r.drive();
    r.vc->SetVehicle_Player(false);
    r.frames(25);
    const Vector3 from = r.position();
    r.frames(500);
    // Along the slope: the body still bobbing on its springs is not creeping.
    f.creep = std::abs(Vector3::Dot(r.position() - from, r.vc->transform()->forward()));
}

} // namespace

CarTuningFigures measure_car(const Template& car) {
    CarTuningFigures f;
    accelerate(car, f);
    braking(car, f);
    circles(car, 40, f.slideG40);
    circles(car, 80, f.slideG80);
    handBrakeTurn(car, f);
    standing(car, f);
    return f;
}

} // namespace content

/*
 * Puts a bike template through six kinds of scripted run on a bare strip and collects the results
 * in one BikeTuningFigures. Each run builds its own Ride, which resets the world and the static
 * GameControl inputs, places the bike and hands it to the player. The run then writes those
 * inputs, steps the world in fixed frames and reads the bike back. The runs share nothing but the
 * figures and each fills its own fields, so their order does not matter. Measuring throws away
 * whatever world stood before.
 */
#include "content/BikeTuning.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/vehicles/AIVehicle.h"
#include "game/vehicles/BikeControl_Bike.h"
#include "game/vehicles/GameControl.h"

using namespace engine;

namespace content {

namespace {

constexpr float kDt = 0.02f;
constexpr float kStripLength = 3000;
constexpr float kSpeedScale = 2.7f;

// Signed degrees of an Euler angle in (-180, 180].
float signed_angle(float a) {
    // fmod leaves a value between -360 and 360, so one correction is enough: 350 becomes -10 and
    // -190 becomes 170.
    a = std::fmod(a, 360.0f);
    if (a > 180) a -= 360;
    if (a <= -180) a += 360;
    return a;
}

struct Ride {
    BikeControl_Bike* bc = nullptr;
    AIVehicle* ai = nullptr;
    float t = 0;

    explicit Ride(const Template& bike, bool wall = false, float wallAt = 0) {
        World::reset();
        Log::set_enabled(false);
        Input::Reset();
        GameControl::ResetInputs();
        GameObject* ground = GameObject::Create("Strip");
        // Half the box's height down puts its top at y = 0, and the strip begins 50 m behind the
        // bike's start at z = 0.
        ground->transform()->set_position({0, -0.5f, kStripLength * 0.5f - 50});
        ground->AddComponent<BoxCollider>()->size = {kStripLength, 1, kStripLength};
        if (wall) {
            GameObject* w = GameObject::Create("Wall");
            w->transform()->set_position({0, 1.5f, wallAt});
            w->AddComponent<BoxCollider>()->size = {20, 3, 1};
        }
        GameObject::Create("GameControl")->AddComponent<GameControl>()->controlMode = ControlMode::touch;
        GameObject* o = Instantiate(bike, {0, 0.05f, 0}, Quaternion::identity());
        bc = o->GetComponent<BikeControl_Bike>();
        ai = o->GetComponent<AIVehicle>();
        // Fifty frames, one second, let the bike settle on its wheels before the player takes it.
        // The clock already stands at about 1 when a run begins, so runs time themselves from a
        // stored start.
        frames(50);
        bc->SetVehicle_Player(true);
    }
    ~Ride() {
        GameControl::ResetInputs();
        World::reset();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            World::get().frame(kDt);
            t += kDt;
        }
    }
    float speed() const { return bc->speed; }
    Vector3 position() const { return bc->transform()->position(); }
    float roll() const { return std::abs(signed_angle(bc->transform()->eulerAngles().z)); }
    // Full throttle stays on after the return, reached or not, so a run that brakes must release
    // it first. The time limit ends the loop for a bike too slow for `hud`.
    bool reach(float hud, float limit = 60) {
        GameControl::accelFwd = 1;
        const float until = t + limit;
        while (speed() < hud && t < until) frames(1);
        return speed() >= hud;
    }
};

void accelerate(const Template& bike, BikeTuningFigures& f) {
    Ride r(bike);
    GameControl::accelFwd = 1;
    const float start = r.t;
    // Until the minute is up or the strip's end is near.
    while (r.t - start < 60 && r.position().z < kStripLength * 0.5f - 150) {
        r.frames(1);
        f.topSpeed = std::max(f.topSpeed, r.speed());
        if (f.zeroTo100 == 0 && r.speed() >= 100) f.zeroTo100 = r.t - start;
    }
}

void stop(const Template& bike, BikeTuningFigures& f) {
    Ride r(bike);
    if (!r.reach(100)) return;
    GameControl::accelFwd = 0;
    GameControl::accelBack = -1;
    const Vector3 from = r.position();
    const float until = r.t + 30;
    while (r.speed() > 1 && r.t < until) r.frames(1);
    f.stopFrom100 = Vector3::Distance(from, r.position());
}

void lean(const Template& bike, BikeTuningFigures& f) {
    Ride r(bike);
    r.reach(150);
    // Missing 150 is acceptable; the lean just has to be taken above 100.
    if (r.speed() <= 100) return;
    GameControl::steerAmount = 1;
    for (int i = 0; i < 100 && r.speed() > 100; ++i) {
        r.frames(1);
        // A lean to the right is negative, so the deepest one is the minimum.
        f.leanAtFullLock = std::min(f.leanAtFullLock, r.bc->MotorRotation);
    }
}

void nitro(const Template& bike, BikeTuningFigures& f) {
    Ride r(bike);
    if (!r.reach(100)) return;
    r.bc->powerShift = 100;
    r.bc->shifmotor = true;
    GameControl::shift = true;
    const float start = r.t;
    float last = r.bc->Wheelie;
    bool burnt = false;
    while (r.t - start < 10) {
        GameControl::shift = true;   // held
        r.frames(1);
        f.wheelieMax = std::max(f.wheelieMax, r.bc->Wheelie);
        // The first frame with growth sets the rate and later ones leave it: a rise of 0.5 degrees
        // in one 0.02 s frame gives 25 degrees a second.
        if (f.wheelieRateAt100 == 0 && r.bc->Wheelie > last) f.wheelieRateAt100 = (r.bc->Wheelie - last) / kDt;
        last = r.bc->Wheelie;
        if (!burnt && r.bc->powerShift == 0) {
            burnt = true;
            f.nitroSeconds = r.t - start;
        }
    }
}

void slalom(const Template& bike, BikeTuningFigures& f) {
    Ride r(bike);
    if (!r.reach(60)) return;
    for (int gate = 0; gate < 8; ++gate) {
        GameControl::steerAmount = gate % 2 == 0 ? 1.0f : -1.0f;
        for (int i = 0; i < 50; ++i) {
            r.frames(1);
            f.slalomRoll = std::max(f.slalomRoll, r.roll());
        }
    }
}

// A head-on hit on a wall at `hud`: 0 nothing, 1 a heavy hit, 2 the ride ends.
int hit(const Template& bike, float hud) {
    Ride r(bike, true, 30);
    const float until = r.t + 5;
    // Held at that speed up to the wall, then left to meet it under throttle.
    GameControl::accelFwd = 1;
    bool heavy = false;
    while (r.t < until && !r.ai->vehicle_Crashed && !heavy) {
        // HUD 100 is 100 / 2.7, about 37 m/s. The vertical speed is kept so gravity and suspension
        // still act. The wall's near face is at 29.5, so the hold ends just short of it.
        if (r.position().z < 28)
            r.bc->myRigidbody->set_velocity(Vector3{0, r.bc->myRigidbody->velocity().y, hud / kSpeedScale});
        r.frames(1);
        heavy = !r.bc->once;
    }
    // Tested before `heavy`, as both can be set in the same frame and the crash outranks the heavy
    // hit.
    if (r.ai->vehicle_Crashed) return 2;
    return heavy ? 1 : 0;
}

void impacts(const Template& bike, BikeTuningFigures& f) {
    // Steps upward in fives, with a fresh world for each speed, so the first speed that qualifies
    // is the lowest. A crash also fills an empty heavyHitSpeed, which therefore is not above
    // crashSpeed.
    for (float hud = 30; hud <= 120 && f.crashSpeed == 0; hud += 5) {
        const int kind = hit(bike, hud);
        if (kind >= 1 && f.heavyHitSpeed == 0) f.heavyHitSpeed = hud;
        if (kind == 2) f.crashSpeed = hud;
    }
}

} // namespace

BikeTuningFigures measure_bike(const Template& bike) {
    BikeTuningFigures f;
    accelerate(bike, f);
    stop(bike, f);
    lean(bike, f);
    nitro(bike, f);
    slalom(bike, f);
    impacts(bike, f);
    return f;
}

} // namespace content

// The tuning strip for the player's cars: prints what each template does (top speed, 0 to 100, shift points,
// stopping, the lateral g where the tyres start to slide, the hand-brake turn, standing still, creep on a slope),
// then times a full-ring skid-mark rebuild and 20 cars under their controllers (beside bench_wheels' bare cars).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "content/BikeBuild.h"
#include "content/BikeTuning.h"
#include "content/CarBuild.h"
#include "content/CarTuning.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "game/vehicles/BikeControl_Bike.h"
#include "game/vehicles/GameControl.h"
#include "game/vehicles/Skidmarks.h"
#include "game/vehicles/VehicleControl.h"

using namespace engine;

namespace {

// Gives the variable as a number, or `otherwise` when it is not set. Text that is no number comes
// out of strtof as 0, which is not the same as unset: where the default is -1, that 0 counts as a
// value.
float env(const char* name, float otherwise) {
    const char* v = std::getenv(name);
    return v ? std::strtof(v, nullptr) : otherwise;
}

// CAR_MASS, CAR_DRAG, CAR_WHEEL_MASS, CAR_SPRING and CAR_DAMPER override the templates' body, wheels and
// suspension, for trying values before writing them down.
Template with_overrides(Template car) {
    // The defaults mean "leave the template's value". Drag uses -1 because 0 is a drag one may ask
    // for; the other four count only above 0.
    const float m = env("CAR_MASS", 0), d = env("CAR_DRAG", -1), w = env("CAR_WHEEL_MASS", 0);
    const float spring = env("CAR_SPRING", 0), damper = env("CAR_DAMPER", 0);
    if (m <= 0 && d < 0 && w <= 0 && spring <= 0 && damper <= 0) return car;
    // The old build function is wrapped, not changed: it runs first, so the body and wheels exist
    // when the new values are written over them. The lambda keeps its own copies of the function
    // and the numbers, so it may be run long after this call. The build must put a Rigidbody on
    // the root itself.
    return Template{car.name, [build = car.build, m, d, w, spring, damper](GameObject& root) {
                        build(root);
                        auto* body = root.GetComponent<Rigidbody>();
                        if (m > 0) body->mass = m;
                        if (d >= 0) body->drag = d;
                        // Each wheel collider gets the same numbers, so a difference the template
                        // made between front and rear is lost for an overridden value. A value
                        // that was not given leaves that difference alone.
                        for (auto* c : root.GetComponentsInChildren<WheelCollider>()) {
                            if (w > 0) c->mass = w;
                            if (spring > 0) c->suspensionSpring.spring = spring;
                            if (damper > 0) c->suspensionSpring.damper = damper;
                        }
                    }};
}

void print_figures() {
    for (const Template& base : content::car_templates()) {
        const Template car = with_overrides(base);
        // The measuring takes the template, overrides included, and hands back all its figures at
        // once; the rest of the loop only prints them.
        content::CarTuningFigures f = content::measure_car(car);
        std::printf("%s\n  top %.1f  0-100 %.2f s  true 100 km/h %.2f s  up-shifts at", car.name.c_str(), f.topSpeed,
                    f.zeroTo100, f.zeroToTrue100);
        // The number of up-shifts varies, so the line before is left open for them and the next
        // print begins with the line break that closes it.
        for (float s : f.upShifts) std::printf(" %.1f", s);
        std::printf("\n  a minute at full throttle: %.2f degrees off the straight line, pitch %.2f degrees, body on the "
                    "road in %d frames, %.0f health lost",
                    f.headingDrift, f.pitch, f.bodyTouches, f.healthLost);
        std::printf("\n  stop from 100: pedal %.1f m (slip %.3f), hand brake %.1f m\n", f.stopPedal,
                    f.straightBrakeSlip, f.stopHandBrake);
        // The three entries of each array belong, in order, to the 0.4, 0.5 and 0.6 in the label.
        std::printf("  slide 0.4/0.5/0.6 at 40: %.2f %.2f %.2f g, at 80: %.2f %.2f %.2f g\n", f.slideG40[0],
                    f.slideG40[1], f.slideG40[2], f.slideG80[0], f.slideG80[1], f.slideG80[2]);
        std::printf("  hand-brake turn from 60: rear slip %.3f, %.2f s past 0.6\n", f.handBrakeRearSlip,
                    f.handBrakeSlideTime);
        std::printf("  at rest: speed %.3f  creep on 10%%: %.4f m\n", f.standstillSpeed, f.creep);
    }
}

// BIKE_MASS, BIKE_DRAG, BIKE_STIFFNESS and BIKE_POWER override the motorbike's body and tyre grip the same way.
Template bike_with_overrides(Template bike) {
    // Unset gives -1, so a negative number means "not given" for all four values.
    auto value = [](const char* name) { const char* v = std::getenv(name); return v ? std::strtof(v, nullptr) : -1.0f; };
    const float m = value("BIKE_MASS"), d = value("BIKE_DRAG"), k = value("BIKE_STIFFNESS"), p = value("BIKE_POWER");
    // A given 0 gets past this test, but below only the drag accepts it: BIKE_MASS=0 wraps the
    // template and still leaves the mass as built.
    if (m < 0 && d < 0 && k < 0 && p < 0) return bike;
    return Template{bike.name, [build = bike.build, m, d, k, p](GameObject& root) {
                        build(root);
                        auto* body = root.GetComponent<Rigidbody>();
                        if (m > 0) body->mass = m;
                        if (d >= 0) body->drag = d;
                        auto* bc = root.GetComponent<BikeControl_Bike>();
                        if (k > 0) bc->bikeSetting.stiffness = k;
                        if (p > 0) bc->bikeSetting.bikePower = p;
                        // The grip is kept in two places, the controller's setting and both
                        // friction curves of each wheel collider. They are written together so
                        // that they agree as soon as the bike is built.
                        if (k > 0)
                            for (auto* c : root.GetComponentsInChildren<WheelCollider>())
                                c->forwardFriction.stiffness = c->sidewaysFriction.stiffness = k;
                    }};
}

void print_bike_figures() {
    const content::BikeTuningFigures f = content::measure_bike(bike_with_overrides(content::motorbike_template()));
    std::printf("Motorbike\n  top %.1f  0-100 %.2f s  stop from 100: %.1f m\n", f.topSpeed, f.zeroTo100, f.stopFrom100);
    std::printf("  lean at full lock above 100: %.1f degrees  slalom at 60: frame roll %.2f degrees\n", f.leanAtFullLock,
                f.slalomRoll);
    std::printf("  nitro: burns %.2f s, wheelie up to %.1f degrees, first growing %.1f degrees/s\n", f.nitroSeconds,
                f.wheelieMax, f.wheelieRateAt100);
    std::printf("  head-on hit: heavy from %.0f, the ride ends from %.0f\n", f.heavyHitSpeed, f.crashSpeed);
}

// Fills the ring once, outside the timing, and then times the mesh rebuild alone.
void BM_SkidmarkFullRingRebuild(benchmark::State& state) {
    World::reset();
    Log::set_enabled(false);
    GameObject* o = GameObject::Create("Skidmarks");
    // The mesh components go on first, so that they are there when Skidmarks is added.
    o->AddComponent<MeshFilter>();
    o->AddComponent<MeshRenderer>();
    auto* marks = o->AddComponent<Skidmarks>();
    int last = -1;
    // Exactly maxMarks marks are added, 0.3 apart along z, each given the index of the one before
    // it. Every 64th is given -1 instead, so marks 0, 64, 128 and so on have no predecessor and
    // the ring holds many separate strips, not one long one.
    for (int i = 0; i < marks->maxMarks; ++i)
        last = marks->AddSkidMark({0, 0, float(i) * 0.3f}, Vector3::up(), 0.5f, i % 64 == 0 ? -1 : last);
    for (auto _ : state) marks->UpdateSkidmarksMesh();
    World::reset();
}
BENCHMARK(BM_SkidmarkFullRingRebuild)->Unit(benchmark::kMicrosecond);

// 20 coupes driving circles under their controllers: the step of bench_wheels plus the controllers' work.
void BM_ControlledCarsStep(benchmark::State& state) {
    World::reset();
    Log::set_enabled(false);
    GameObject* ground = GameObject::Create("Ground");
    ground->transform()->set_position({0, -0.5f, 0});
    // The slab is 1 thick and centred at y = -0.5, so its top lies at y = 0, just under the cars'
    // starting height of 0.05.
    ground->AddComponent<BoxCollider>()->size = {1200, 1, 1200};
    GameControl* gc = GameObject::Create("GameControl")->AddComponent<GameControl>();
    gc->controlMode = ControlMode::touch;
    // These inputs are static, not part of the object made above: one setting serves all 20 cars,
    // and it has to be reset separately after the loop.
    GameControl::accelFwd = 1;
    GameControl::steerAmount = 0.3f;
    const Template coupe = content::car_templates()[0];
    for (int c = 0; c < 20; ++c) {
        // The cars stand 40 apart along x, from -400 for the first to 19 * 40 - 400 = 360 for the
        // last, well inside the slab's 600 to each side.
        GameObject* car = Instantiate(coupe, {float(c) * 40 - 400, 0.05f, 0}, Quaternion::identity());
        car->GetComponent<VehicleControl>()->SetVehicle_Player(true);
    }
    // 200 frames of 0.02 s are 4 s of game time, so the drop onto the wheels and the start from
    // rest stay out of the timing.
    for (int i = 0; i < 200; ++i) World::get().frame(0.02f);
    for (auto _ : state) World::get().frame(0.02f);
    GameControl::ResetInputs();
    World::reset();
}
BENCHMARK(BM_ControlledCarsStep)->Unit(benchmark::kMicrosecond);

} // namespace

// A main of its own, in place of the library's macro, lets the figures be printed first. They are
// printed before the arguments are read, so a benchmark filter does not leave them out.
int main(int argc, char** argv) {
    print_figures();
    print_bike_figures();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

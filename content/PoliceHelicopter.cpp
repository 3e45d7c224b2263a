/*
 * Assembles the police helicopter from simple meshes and hands it to the AIManager as a template.
 * Building one makes the body and rotors first, then the turret, then the two sound sources, and
 * last the AI_Helicopter component, which is given the turret, the loudspeaker and the point its
 * ray starts from. Rotors and gun are small hierarchies, so turning one parent node carries
 * everything beneath it. Most positions along the body derive from one length constant.
 */
#include "content/PoliceHelicopter.h"

#include <memory>
#include <string>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/core/GameObject.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshData.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/frame/Rotateobject.h"
#include "game/police/AI_Helicopter.h"
#include "game/police/Turret.h"
#include "game/population/AIManager.h"

using namespace engine;

namespace content {

namespace {

const Color kPaint = Color::rgba8(25, 35, 80);
const Color kStripe = Color::rgba8(235, 235, 240);
const Color kGlass = Color::rgba8(120, 170, 200);
const Color kMetal = Color::rgba8(45, 45, 50);

// Hovers above and beside the player, close enough to be seen in the chase camera.
const Vector3 kHover{8, 15, 8};
// For comparison, the hover offset is about 18.8 long (the root of 64 + 225 + 64), of which about
// 11.3 is horizontal.
constexpr float kStopDistance = 20;
// Also its climbing speed, units a second.
constexpr float kSmoothTime = 4;
constexpr float kAnnouncementGap = 6;
constexpr float kReplaceAfter = 30;
// Three turns a second; the tail rotor's 1800 makes five.
constexpr float kRotorSpeed = 1080;      // degrees a second
constexpr float kTailRotorSpeed = 1800;
// Sets the body, its collider and stripe, and places the cockpit, tail, turret and ray point from
// its half, 2.5. Changing it moves them together, but the tail boom keeps its own length of 5.
constexpr float kBodyLength = 5;

GameObject* part(const std::string& name, Transform* parent, Vector3 at, MeshData mesh, Color color) {
    GameObject* o = GameObject::Create(name, parent);
    o->transform()->set_localPosition(at);
    auto* r = o->AddComponent<MeshRenderer>();
    r->mesh = std::make_shared<const MeshData>(std::move(mesh));
    r->color = color;
    return o;
}

GameObject* point(const std::string& name, Transform* parent, Vector3 at) {
    GameObject* o = GameObject::Create(name, parent);
    o->transform()->set_localPosition(at);
    return o;
}

// Two crossed bars, each centred on the hub, make four blade arms of half the span. The spin
// component sits on the hub, so the blades turn with it as its children.
GameObject* rotor(const std::string& name, Transform* parent, Vector3 at, float span, float speed) {
    GameObject* hub = part(name, parent, at, MeshData::cylinder(0.15f, 0.2f, 10), kMetal);
    part("Blade_A", hub->transform(), {}, MeshData::box({span, 0.04f, 0.3f}), kMetal);
    part("Blade_B", hub->transform(), {}, MeshData::box({0.3f, 0.04f, span}), kMetal);
    auto* spin = hub->AddComponent<Rotateobject>();
    spin->speed = speed;
    return hub;
}

void build_body(GameObject& root) {
    Transform* t = root.transform();
    part("Body", t, {}, MeshData::box({2.2f, 1.9f, kBodyLength}), kPaint);
    // Slightly wider than the body, so it stands 0.025 proud on each side instead of lying in the
    // same plane and flickering.
    part("Stripe", t, {0, -0.2f, 0}, MeshData::box({2.25f, 0.3f, kBodyLength - 0.4f}), kStripe);
    part("Cockpit", t, {0, 0.1f, kBodyLength / 2}, MeshData::sphere(1.05f, 14, 10), kGlass);
    part("TailBoom", t, {0, 0.4f, -kBodyLength / 2 - 2.4f}, MeshData::box({0.45f, 0.45f, 5}), kPaint);
    part("TailFin", t, {0, 1.1f, -kBodyLength / 2 - 4.6f}, MeshData::box({0.12f, 1.4f, 0.8f}), kPaint);
    for (float side : {-1.f, 1.f}) {
        part("Skid", t, {side * 0.9f, -1.45f, 0.2f}, MeshData::box({0.12f, 0.12f, 4.2f}), kMetal);
        // Runs from -1.425 up to -0.875, biting into both the skid, whose top is at -1.39, and the
        // body, whose underside is at -0.95, so no gap shows.
        part("Strut", t, {side * 0.9f, -1.15f, 0.2f}, MeshData::box({0.1f, 0.55f, 0.1f}), kMetal);
    }
    // A span of 11 puts the blade tips 5.5 from the hub. The tail rotor's disc starts at z -7.1 +
    // 0.9 = -6.2, which leaves 0.7 between them; a longer main blade eats into that.
    rotor("Rotor", t, {0, 1.15f, 0}, 11, kRotorSpeed);
    GameObject* tail = rotor("TailRotor", t, {0.3f, 1.1f, -kBodyLength / 2 - 4.6f}, 1.8f, kTailRotorSpeed);
    // Tips the hub on its side, so the blades stand upright beside the fin. Turning the hub is
    // enough, as the blades hang from it.
    tail->transform()->set_localRotation(Quaternion::Euler(0, 0, 90));
    // Covers the main body alone: the cockpit's nose, tail, skids and rotors have no collider.
    auto* box = root.AddComponent<BoxCollider>();
    box->size = {2.2f, 1.9f, kBodyLength};
}

Turret* build_turret(GameObject& root) {
    // Set low enough to be clear of the body for firing, while the ball's top, at -0.85, still
    // sinks into the underside at -0.95.
    GameObject* mount = part("Turret", root.transform(), {0, -1.2f, kBodyLength / 2 - 0.6f},
                             MeshData::sphere(0.35f, 10, 8), kMetal);
    auto* turret = mount->AddComponent<Turret>();
    // The barrel must stay the mount's first child: it is the part pointed at the player.
    GameObject* barrel = point("Barrel", mount->transform(), {});
    part("Gun", barrel->transform(), {0, 0, 0.6f}, MeshData::box({0.12f, 0.12f, 1.2f}), kMetal);
    // The gun ends at 1.2, so shots and flash start 0.1 beyond its tip and follow the barrel as it
    // turns.
    GameObject* muzzle = point("Muzzle", barrel->transform(), {0, 0, 1.3f});
    auto* flash = point("Flash", muzzle->transform(), {})->AddComponent<ParticleSystem>();
    flash->startColor = Color::rgba8(255, 220, 120);
    flash->duration = 0.1f;
    turret->trail_Origin = muzzle->transform();
    turret->muzzleFlash = flash;
    // At the chest rather than the feet.
    turret->aim_Offset = {0, 1.2f, 0};
    return turret;
}

} // namespace

Template helicopter_template() {
    return Template{"Helicopter", [](GameObject& root) {
        build_body(root);
        Turret* turret = build_turret(root);

        ClipLibrary& lib = Audio::clips();
        auto* engine = root.AddComponent<AudioSource>();
        engine->clip = lib.get("helicopter_rotor_loop");
        engine->loop = true;
        engine->spatialBlend = 1;
        engine->minDistance = 8;
        engine->maxDistance = 400;
        engine->volume = 0.6f;

        auto* speaker = point("Loudspeaker", root.transform(), {0, -0.9f, 0})->AddComponent<AudioSource>();
        speaker->clip = lib.get("police_announcement");
        // The rotor loops on its own source, while the announcement waits until it is started and
        // can be heard over it.
        speaker->playOnAwake = false;
        speaker->spatialBlend = 1;
        speaker->minDistance = 15;
        speaker->maxDistance = 300;

        auto* heli = root.AddComponent<AI_Helicopter>();
        heli->_offset = kHover;
        heli->smoothTime = kSmoothTime;
        heli->stopDistance = kStopDistance;
        // Just ahead of the cockpit, so the ray never starts inside the body.
        heli->rayCastPos = point("RayCastPos", root.transform(), {0, 0, kBodyLength / 2 + 1.3f})->transform();
        heli->turret = turret;
        heli->anouncement = speaker;
        heli->play_Interval = kAnnouncementGap;
        heli->replaceAfter = kReplaceAfter;
    }};
}

void build_helicopter() {
    GameObject* manager = GameObject::Find("AIManager");
    if (AIManager* ai = manager ? manager->GetComponent<AIManager>() : nullptr) ai->helicopter = helicopter_template();
}

} // namespace content

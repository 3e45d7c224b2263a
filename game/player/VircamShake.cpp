/*
 * Each frame this moves the noise amplitude of one virtual camera toward a goal: the requested
 * intensity while startShake is set, zero otherwise. ShakeCamera stores the request and starts a
 * timer that clears the flag, after which Update fades the gain out at the fadeOUT rate. The two
 * camera setters only change which camera Update writes to.
 */
#include "game/player/VircamShake.h"

#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"

using namespace engine;

void VircamShake::Awake() {
    Instance = this;
    noiseTarget = playerVirtualCamera;
    intensity = 0;
}

void VircamShake::Update() {
    VirtualCamera* cam = noiseTarget.get();
    if (!cam) return;
    float& gain = cam->noise.amplitudeGain;
    const float goal = startShake ? intensity : 0.f;
    const float rate = startShake ? fadeIN : fadeOUT;
    // Closes a share of the remaining gap: at rate 5 and a 0.02 s frame that is a tenth, so 0
    // moves to 0.2 toward a goal of 2. The clamp keeps a long frame from overshooting.
    gain += (goal - gain) * Mathf::Clamp01(Time::deltaTime * rate);
}

void VircamShake::ShakeCamera(float intensity_, float shakeTime, float fadeIn, float fadeOut) {
    intensity = intensity_;
    fadeIN = fadeIn;
    fadeOUT = fadeOut;
    startShake = true;
    // Earlier timers keep running: the first to end stops the shake.
    start_sequence(WaitTime(shakeTime));
}

Sequence VircamShake::WaitTime(float shakeTime) {
    co_await Wait::seconds(shakeTime);
    startShake = false;
}

void VircamShake::SetAimVirtualCamera() { noiseTarget = aimVirtualCamera; }
void VircamShake::SetPlayerVirtualCamera() { noiseTarget = playerVirtualCamera; }

void VircamShake::reflect(Reflect& r) {
    r.field("playerVirtualCamera", playerVirtualCamera);
    r.field("aimVirtualCamera", aimVirtualCamera);
    r.field("noiseTarget", noiseTarget);
    r.field("startShake", startShake);
    r.field("intensity", intensity);
    r.field("fadeIN", fadeIN);
    r.field("fadeOUT", fadeOUT);
    r.method("ShakeCamera", &VircamShake::ShakeCamera);
    r.method("SetAimVirtualCamera", &VircamShake::SetAimVirtualCamera);
    r.method("SetPlayerVirtualCamera", &VircamShake::SetPlayerVirtualCamera);
}

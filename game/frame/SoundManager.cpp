/*
 * Plays the game's sounds by routing each call to the source kept for its purpose. One-shot
 * effects pass through OneShot, which tolerates missing sources and clips; varied sounds first
 * draw a clip with Pick, and voices must also get through Gate. The ambience, pause and volume
 * methods act on the sources directly. Master volume is separate from these source volumes and is
 * taken from the "volume" preference that Settings writes.
 */
#include "game/frame/SoundManager.h"

#include <algorithm>

#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/storage/Prefs.h"

using namespace engine;

void SoundManager::Awake() {
    // Done before the duplicate test, so a hub that is about to give way still applies the stored
    // volume.
    ApplyStoredVolume();
    // An additive overlay's own hub gives way to the running one.
    if (Instance && Instance.get() != this) {
        // Removes only this component and leaves its game object in place.
        Destroy(this);
        return;
    }
    Instance = this;
}

void SoundManager::Start() { ApplyStoredVolume(); }

// Falls back to full volume when nothing is stored.
void SoundManager::ApplyStoredVolume() { Audio::SetMasterVolume(Prefs::GetFloat("volume", 1.f)); }

void SoundManager::OneShot(const Ref<AudioSource>& source, const ClipPtr& clip, float volume) {
    if (source && clip) source->PlayOneShot(clip, volume);
}

ClipPtr SoundManager::Pick(const std::vector<ClipPtr>& bank) {
    // An empty bank plays nothing rather than reading past its end.
    if (bank.empty()) return nullptr;
    // Relies on the integer Range leaving out its upper bound: a bank of 3 clips must give index
    // 0, 1 or 2.
    return bank[size_t(Random::Range(0, int(bank.size())))];
}

// The test for 0 matters because r can itself be 0, which would let a zero probability through.
// With probability 0.3, a draw of 0.1 or 0.3 passes and 0.5 does not; with 1 every draw in the
// range passes.
bool SoundManager::PassesGate(float probability, float r) { return probability != 0.f && probability >= r; }

// Makes one random draw per call, so asking twice about the same event can give two different
// answers.
bool SoundManager::Gate(float probability) { return PassesGate(probability, Random::value()); }

void SoundManager::PlaySFX_player(ClipPtr clip, float volume) { OneShot(P_SFX_source, clip, volume); }
void SoundManager::PlayVehicleSFX(ClipPtr clip, float volume) { OneShot(vehicle_SFX_source, clip, volume); }
void SoundManager::PlaySFX(ClipPtr clip, float volume) { OneShot(UI_SFX_source, clip, volume); }
void SoundManager::PlaySFX_NPC(ClipPtr clip, float volume) { OneShot(NPC_SFX_source, clip, volume); }
void SoundManager::PlayMeleSwing() { OneShot(P_SFX_source, meleSwing, 1.f); }
void SoundManager::PlayButtonClick_1() { OneShot(UI_SFX_source, buttonClick, 1.f); }
void SoundManager::PlayButtonClick_2() { OneShot(UI_SFX_source, buttonClick2, 1.f); }
void SoundManager::PlaySwipe() { OneShot(UI_SFX_source, swipe, 1.f); }
void SoundManager::PlayCashing() { OneShot(UI_SFX_source, cashing, 1.f); }

// The impact sounds on every call, at the given volume. The cry of pain is drawn separately by the
// gate and plays at full volume on the same source, so both can overlap.
void SoundManager::PlayMele_Hit(float volume, float probability, bool male, bool slap) {
    OneShot(NPC_SFX_source, slap ? Slap : Pick(mele_Hit), volume);
    if (Gate(probability)) OneShot(NPC_SFX_source, Pick(male ? male_hurtSFX : female_hurtSFX), 1.f);
}

// The volume argument is ignored and the line plays at 1. When the gate fails, no clip is drawn;
// otherwise the two flags choose one of four banks.
void SoundManager::PlayTaunt_Dialogue(float /*volume*/, float probability, bool male, bool isPolice) {
    if (!Gate(probability)) return;
    const auto& bank = male ? (isPolice ? police_maleDialogue : maleDialogue)
                            : (isPolice ? police_femaleDialogue : femaleDialogue);
    OneShot(Dialogue_source, Pick(bank), 1.f);
}

void SoundManager::PlayGunShot_NPC(int gunType, float volume) {
    // Type 0 and negative types use the pistol bank; every positive type uses the rifle bank.
    OneShot(NPC_SFX_source, Pick(gunType <= 0 ? pistolGunShot : rifleGunShot), volume);
}

void SoundManager::Check_And_Stop_DialogueSource() {
    if (Dialogue_source && Dialogue_source->isPlaying()) Dialogue_source->Stop();
}

// Makes a single crossfade step, so it has to be called each frame until the change is done. One
// call alone barely moves the volumes.
void SoundManager::SwapEnv_BGM(bool toOcean) {
    AudioSource* target = (toOcean ? Ocean : City).get();
    AudioSource* other = (toOcean ? City : Ocean).get();
    // A missing target ends the step before the other source is touched, so the old ambience is
    // not faded out with nothing to replace it.
    if (!target || target->volume >= 0.49f) return;
    // At a frame time of 0.02 the factor is 0.01: a silent target rises to 0.004 with the default
    // ceiling of 0.4, and the other source loses 1 percent. The clamp keeps a frame longer than 2
    // seconds from overshooting.
    const float k = std::clamp(0.5f * Time::deltaTime, 0.f, 1.f);
    target->volume += (maxBgmVolume - target->volume) * k;
    if (other) other->volume += (0.f - other->volume) * k;
}

// True pauses and false resumes. Only sources in the list are affected, so an ambience source
// follows the pause only if it is listed there too.
void SoundManager::Pause_AudioSources(bool active) {
    for (const auto& s : all_bgm_sources) {
        if (!s) continue;
        if (active) s->Pause();
        else s->UnPause();
    }
}

// Sets the level of this one source; it is neither stored nor changed by the master volume
// preference.
void SoundManager::SetBGM_Volume(float volume) {
    if (BGM_source) BGM_source->volume = volume;
}

// Reaches the UI source only; player, NPC, vehicle and dialogue sources keep their levels.
void SoundManager::SetSFX_Volume(float volume) {
    if (UI_SFX_source) UI_SFX_source->volume = volume;
}

// Both names do the same work: they read the preference again, so a value stored since then takes
// effect.
void SoundManager::Update_Game_Volume_Data() { ApplyStoredVolume(); }
void SoundManager::Update_Home_Volume_Data() { ApplyStoredVolume(); }

// Exposes the sources, the ambience ceiling and the methods with plain arguments. The clips and
// the play methods that take a clip are not listed, so they are reached from C++ only.
void SoundManager::reflect(Reflect& r) {
    r.field("UI_SFX_source", UI_SFX_source);
    r.field("P_SFX_source", P_SFX_source);
    r.field("NPC_SFX_source", NPC_SFX_source);
    r.field("Dialogue_source", Dialogue_source);
    r.field("BGM_source", BGM_source);
    r.field("vehicle_SFX_source", vehicle_SFX_source);
    r.field("all_bgm_sources", all_bgm_sources);
    r.field("City", City);
    r.field("Ocean", Ocean);
    r.field("maxBgmVolume", maxBgmVolume);
    r.field("nitro", nitro);
    r.method("PlayMeleSwing", &SoundManager::PlayMeleSwing);
    r.method("PlayButtonClick_1", &SoundManager::PlayButtonClick_1);
    r.method("PlayButtonClick_2", &SoundManager::PlayButtonClick_2);
    r.method("PlaySwipe", &SoundManager::PlaySwipe);
    r.method("PlayCashing", &SoundManager::PlayCashing);
    r.method("PlayMele_Hit", &SoundManager::PlayMele_Hit);
    r.method("PlayTaunt_Dialogue", &SoundManager::PlayTaunt_Dialogue);
    r.method("PlayGunShot_NPC", &SoundManager::PlayGunShot_NPC);
    r.method("Check_And_Stop_DialogueSource", &SoundManager::Check_And_Stop_DialogueSource);
    r.method("SwapEnv_BGM", &SoundManager::SwapEnv_BGM);
    r.method("Pause_AudioSources", &SoundManager::Pause_AudioSources);
    r.method("SetBGM_Volume", &SoundManager::SetBGM_Volume);
    r.method("SetSFX_Volume", &SoundManager::SetSFX_Volume);
    r.method("Update_Game_Volume_Data", &SoundManager::Update_Game_Volume_Data);
    r.method("Update_Home_Volume_Data", &SoundManager::Update_Home_Volume_Data);
}

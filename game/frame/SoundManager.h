/*
 * Declares the component through which game code plays sound, with its sources, clips and clip
 * banks as public fields. Callers either pass their own clip to a play method or name an event,
 * and the hub chooses clip and source. Sources are split by purpose so that stopping or adjusting
 * one, such as dialogue, leaves the others running. The private helpers are static and use only
 * their arguments, the random generator and the stored preferences.
 */
#pragma once
// The audio hub of a scene: its sources by purpose, the clips the game plays through it, the NPC voice gates,
// the city/ocean ambience crossfade and the pause of the background music.
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

class SoundManager : public engine::Component {
public:
    // Claimed in Awake by the first hub; a later one removes itself while this one is alive.
    static inline engine::Ref<SoundManager> Instance;

    engine::Ref<engine::AudioSource> UI_SFX_source;
    engine::Ref<engine::AudioSource> P_SFX_source;
    engine::Ref<engine::AudioSource> NPC_SFX_source;
    engine::Ref<engine::AudioSource> Dialogue_source;
    engine::Ref<engine::AudioSource> BGM_source;
    engine::Ref<engine::AudioSource> vehicle_SFX_source;
    // The set that Pause_AudioSources walks; empty references in it are skipped.
    std::vector<engine::Ref<engine::AudioSource>> all_bgm_sources;
    engine::Ref<engine::AudioSource> City;
    engine::Ref<engine::AudioSource> Ocean;
    // The level SwapEnv_BGM moves the incoming ambience towards; the outgoing one heads for 0.
    float maxBgmVolume = 0.4f;
    engine::Ref<engine::AudioSource> nitro;

    // A clip left null is simply not played by the methods here.
    engine::ClipPtr buttonClick, buttonClick2, swipe, cashing, meleSwing, Slap;
    // Banks hold interchangeable variants, one drawn at random per play. An empty bank is silent.
    std::vector<engine::ClipPtr> mele_Hit, male_hurtSFX, female_hurtSFX;
    std::vector<engine::ClipPtr> maleDialogue, police_maleDialogue, femaleDialogue, police_femaleDialogue;
    std::vector<engine::ClipPtr> pistolGunShot, rifleGunShot;
    engine::ClipPtr collect_Item, use_MISC;
    engine::ClipPtr grenadeHitGround, remoteBombHitGround, Explosion_RPG, Explosion_Grenade, Explosion_Bomb;
    engine::ClipPtr openDoor, closeDoor, knockDriver, detachObjects, switchGear, hitObject, crash;

    void Awake() override;
    void Start() override;

    void PlaySFX_player(engine::ClipPtr clip, float volume);
    void PlayVehicleSFX(engine::ClipPtr clip, float volume);
    void PlaySFX(engine::ClipPtr clip, float volume);
    void PlaySFX_NPC(engine::ClipPtr clip, float volume);
    void PlayMeleSwing();
    void PlayButtonClick_1();
    void PlayButtonClick_2();
    void PlaySwipe();
    void PlayCashing();
    void PlayMele_Hit(float volume, float probability, bool male, bool slap);
    // Unlike PlayMele_Hit, this has no sound outside the gate, so a failed draw is silent.
    void PlayTaunt_Dialogue(float volume, float probability, bool male, bool isPolice);
    void PlayGunShot_NPC(int gunType, float volume);
    void Check_And_Stop_DialogueSource();
    void SwapEnv_BGM(bool toOcean);
    void Pause_AudioSources(bool active);
    void SetBGM_Volume(float volume);
    void SetSFX_Volume(float volume);
    void Update_Game_Volume_Data();
    void Update_Home_Volume_Data();

    // The voice gate: plays when p is not 0 and p >= r, for r drawn uniformly from [0, 1].
    static bool PassesGate(float probability, float r);

    void reflect(engine::Reflect& r) override;

private:
    // Does nothing when either the source or the clip is null, which spares the play methods their
    // own tests.
    static void OneShot(const engine::Ref<engine::AudioSource>& source, const engine::ClipPtr& clip, float volume);
    // Returns null for an empty bank, which OneShot then accepts, so the two can be chained
    // directly.
    static engine::ClipPtr Pick(const std::vector<engine::ClipPtr>& bank);
    static bool Gate(float probability);
    static void ApplyStoredVolume();
};

/*
 * Creates the sound hub and its audio sources, then fills its clips by name from the shared clip
 * library. Sources are children of the hub's object, made by one helper that leaves them silent at
 * start; looping beds are layered on top of it. Single sounds come from get, while groups of
 * variants come from bank.
 */
#include "content/SoundBanks.h"

#include <string>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "game/frame/Audio_Suffle.h"
#include "game/frame/SoundManager.h"

using namespace engine;

namespace content {

// Only assigns clips and banks and touches no source, so it does not depend on the sources being
// set up first.
void fill_sound_banks(SoundManager& hub) {
    ClipLibrary& lib = Audio::clips();
    hub.buttonClick = lib.get("ui_click_1");
    hub.buttonClick2 = lib.get("ui_click_2");
    hub.swipe = lib.get("ui_swipe");
    hub.cashing = lib.get("cash");
    hub.meleSwing = lib.get("melee_swing");
    hub.Slap = lib.get("slap");

    hub.mele_Hit = lib.bank("punch");
    hub.male_hurtSFX = lib.bank("hurt_male");
    hub.female_hurtSFX = lib.bank("hurt_female");
    hub.maleDialogue = lib.bank("taunt_male");
    hub.police_maleDialogue = lib.bank("taunt_police_male");
    hub.femaleDialogue = lib.bank("taunt_female");
    hub.police_femaleDialogue = lib.bank("taunt_police_female");
    hub.pistolGunShot = lib.bank("gunshot_pistol");
    hub.rifleGunShot = lib.bank("gunshot_rifle");

    hub.collect_Item = lib.get("pickup");
    hub.use_MISC = lib.get("use_item");
    hub.grenadeHitGround = lib.get("grenade_hit_ground");
    hub.remoteBombHitGround = lib.get("bomb_hit_ground");
    hub.Explosion_RPG = lib.get("explosion_1");
    hub.Explosion_Grenade = lib.get("explosion_2");
    hub.Explosion_Bomb = lib.get("explosion_3");
    hub.openDoor = lib.get("door_open");
    hub.closeDoor = lib.get("door_close");
    hub.knockDriver = lib.get("knock_driver");
    hub.detachObjects = lib.get("detach_part");
    hub.switchGear = lib.get("gear_switch");
    hub.hitObject = lib.get("hit_object");
    hub.crash = lib.get("crash_1");
}

SoundManager* build_sound_hub() {
    GameObject* root = GameObject::Create("SoundManager");
    auto* hub = root->AddComponent<SoundManager>();
    // Switches autoplay off for every source, so whatever should sound from the start has to turn
    // it back on.
    auto source = [root](const std::string& name) {
        auto* s = GameObject::Create(name, root->transform())->AddComponent<AudioSource>();
        s->playOnAwake = false;
        return s;
    };
    // A looping bed that starts with the scene.
    auto loopOf = [&](const std::string& name, const char* clip, float volume) {
        AudioSource* s = source(name);
        s->clip = Audio::clips().get(clip);
        s->loop = true;
        s->volume = volume;
        return s;
    };

    hub->UI_SFX_source = source("UI_SFX");
    hub->P_SFX_source = source("P_SFX");
    hub->NPC_SFX_source = source("NPC_SFX");
    hub->Dialogue_source = source("Dialogue");
    hub->vehicle_SFX_source = source("Vehicle_SFX");

    // The music: the shuffler starts a clip on its first frame and the next whenever one ends.
    AudioSource* bgm = source("BGM");
    bgm->volume = 0.5f;
    // The music source gets neither a clip nor a loop flag here: the shuffler supplies the clips
    // and waits for one to end, which a looping clip would not do.
    auto* shuffle = bgm->gameObject()->AddComponent<Audio_Suffle>();
    shuffle->audioClips = Audio::clips().bank("music");
    hub->BGM_source = bgm;

    // The player starts in the streets: the city ambience up, the ocean silent until the crossfade.
    AudioSource* city = loopOf("City", "ambience_city_loop", hub->maxBgmVolume);
    AudioSource* ocean = loopOf("Ocean", "ambience_ocean_loop", 0.f);
    // Both loops run from the start, so a crossfade only has to change volumes. The nitro loop
    // keeps autoplay off.
    city->playOnAwake = ocean->playOnAwake = true;
    hub->City = city;
    hub->Ocean = ocean;
    // Played and faded by the car and bike controllers.
    hub->nitro = loopOf("Nitro", "nitro_loop", 0.f);

    // Copies the three pointers as they are now, so it must follow their assignments. Nitro is an
    // effect and stays out of the list.
    hub->all_bgm_sources = {hub->BGM_source, hub->City, hub->Ocean};
    fill_sound_banks(*hub);
    return hub;
}

} // namespace content

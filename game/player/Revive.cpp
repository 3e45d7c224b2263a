/*
 * Freezes game time while the revive offer is open and lets the player die when it runs out.
 * OnEnable starts the countdown and Update runs it; expiry, a payment or an advert closes the
 * offer by deactivating the object.
 */
#include "game/player/Revive.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/frame/Player_Stats.h"
#include "game/frame/PopUp_Text.h"
#include "game/player/Player_Health.h"
#include "game/shop/Clipcast_Ads.h"

using namespace engine;

void Revive::OnEnable() {
    Time::timeScale = 0;
    timer = timeToRevive;
    ShowTimer();
}

void Revive::OnDisable() {
    // A plain deactivation leaves the time scale alone; on expiry Update has already set it to 1.
    if (destroying()) Time::timeScale = 1;
}

void Revive::Update() {
    // Real time: the game itself stands still meanwhile.
    timer -= Time::unscaledDeltaTime;
    ShowTimer();
    if (timer > 0) return;
    Time::timeScale = 1;
    if (player_Health) player_Health->Die();
    gameObject()->SetActive(false);
}

void Revive::ShowTimer() {
    // The cast drops the fraction, so 3.9 shows as 3 and the last second reads 0.
    if (timerText) timerText->text = std::to_string(int(timer));
    if (timerIMG) timerIMG->fillAmount = timer / timeToRevive;
}

void Revive::Pay_To_Revive(int amount) {
    Player_Stats* stats = Player_Stats::Instance.get();
    // The stats warn of the shortfall themselves.
    if (!stats || !stats->EnoughMoney(amount)) return;
    if (player_Health) player_Health->Revive();
    stats->DeductMoney(amount);
    gameObject()->SetActive(false);
}

void Revive::Watch_Ad_To_Revive() {
    Clipcast_Ads* ads = Clipcast_Ads::Instance.get();
    // With no advert to show, the offer stays open and the countdown goes on.
    if (!ads || !ads->CanShowAD()) {
        if (PopUp_Text::Instance) PopUp_Text::Instance->WarningMessagePopUP("ADs not Available");
        return;
    }
    // Taken before the show call, so WatchingAd receives the advert that was loaded at this
    // moment.
    auto shown = ads->rewardedAd;
    ads->ShowRewardedAd();
    if (player_Health) {
        player_Health->Activate_Listener(true);
        player_Health->WatchingAd(shown);
    }
    gameObject()->SetActive(false);
}

void Revive::reflect(Reflect& r) {
    r.field("player_Health", player_Health);
    r.field("timerIMG", timerIMG);
    r.field("timerText", timerText);
    r.field("timeToRevive", timeToRevive);
    r.field("timer", timer);
    r.method("Pay_To_Revive", &Revive::Pay_To_Revive);
    r.method("Watch_Ad_To_Revive", &Revive::Watch_Ad_To_Revive);
}

/*
 * Adjusts the bomb timer and passes each shown value on to the shooter controller's bombTimer.
 */
#include "game/combat/Set_BombTimer.h"

#include <cmath>
#include <cstdio>

#include "game/combat/Shooter_Controller_3rd_Person.h"

void Set_BombTimer::ResetTimer() {
    timer = kStartSeconds;
    show();
}

void Set_BombTimer::SetTimer(float value) {
    timer += value;
    if (timer < 0) {
        timer = 0;
        return;
    }
    show();
}

std::string Set_BombTimer::Format(float seconds) {
    // 125 seconds gives 2 whole minutes and a remainder of 5, so "02:05"; fractions of a second
    // are dropped.
    const int minutes = int(std::floor(seconds / 60));
    const int secs = int(std::floor(std::fmod(seconds, 60.0f)));
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d:%02d", minutes, secs);
    return buf;
}

void Set_BombTimer::show() {
    if (timerText) timerText->text = Format(timer);
    if (TPS) TPS->bombTimer = timer;
}

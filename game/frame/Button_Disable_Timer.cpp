/*
 * EnableButtonTimer resets the timer and switches the component on; Update then counts frame time
 * up to the interval, unlocks the button and switches the component off until the next call.
 */
#include "game/frame/Button_Disable_Timer.h"

#include "engine/core/Time.h"

using namespace engine;

void Button_Disable_Timer::EnableButtonTimer() {
    if (button) button->interactable = false;
    if (Button_Img) Button_Img->fillAmount = 0;
    timer = 0;
    if (canvasGroup) canvasGroup->alpha = 0.25f;
    enabled = true;
}

void Button_Disable_Timer::Update() {
    timer += Time::deltaTime;
    // With the default interval of 30, a timer of 15 fills half the image. An interval of 0 skips
    // this branch, so nothing is divided by zero.
    if (timer < Button_Disable_Interval) {
        if (Button_Img) Button_Img->fillAmount = timer / Button_Disable_Interval;
        return;
    }
    if (Button_Img) Button_Img->fillAmount = 1;
    if (canvasGroup) canvasGroup->alpha = 1;
    if (button) button->interactable = true;
    enabled = false;
}

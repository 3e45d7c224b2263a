/*
 * Builds coroutine sequences that fade a canvas group and change scenes while the screen is
 * covered. The scene sequences share one order: curtain to 1, canvas switch, load or unload
 * awaited frame by frame, curtain back to 0. All fading goes through FadeStep, and references are
 * tested again after each wait because their objects may be gone by then.
 */
#include "game/frame/SceneLoader.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

using namespace engine;

// A second loader takes its whole game object with it, while the first survives scene changes and
// can therefore host sequences that unload the caller's scene.
void SceneLoader::Awake() {
    if (Instance && Instance.get() != this) {
        Destroy(gameObject());
        return;
    }
    Instance = this;
    DontDestroyOnLoad(gameObject());
}

Sequence SceneLoader::FadeStep(Ref<CanvasGroup> group, float target, float duration, bool realTime) {
    float elapsed = 0;
    // With a duration of 0 or less the loop is skipped and the target is set at once, without
    // waiting a frame.
    while (elapsed < duration) {
        elapsed += realTime ? Time::unscaledDeltaTime : Time::deltaTime;
        // The share of the remaining gap grows with time. From 0 to 1 over 1 second in 0.25 second
        // frames, alpha goes 0.25, 0.625, 0.906, 1.
        if (group) group->alpha += (target - group->alpha) * std::clamp(elapsed / duration, 0.f, 1.f);
        co_await Wait::frame();
    }
    if (group) group->alpha = target;
}

Sequence SceneLoader::FadeInCanvas(float duration) {
    // The curtain is copied into the coroutine, so nothing is read from the loader's fields after
    // the first wait.
    Ref<CanvasGroup> curtain = canvasGroup;
    co_await FadeStep(curtain, 1, duration, true);
}

Sequence SceneLoader::FadeOutCanvas(float duration) {
    Ref<CanvasGroup> curtain = canvasGroup;
    co_await FadeStep(curtain, 0, duration, true);
}

Sequence SceneLoader::Fade_In_Out_Canvas(float duration, Delegate_Function _OnFade_In, Delegate_Function _OnFade_Out) {
    Ref<CanvasGroup> curtain = canvasGroup;
    co_await FadeStep(curtain, 1, duration, true);
    if (curtain) curtain->alpha = 1;
    if (_OnFade_In) _OnFade_In();
    co_await FadeStep(curtain, 0, duration, true);
    if (curtain) curtain->alpha = 0;
    if (_OnFade_Out) _OnFade_Out();
}

Sequence SceneLoader::LoadScene_FadeInOut(int index, LoadSceneMode scene_mode, Ref<Canvas> _canvas, float duration) {
    Ref<CanvasGroup> curtain = canvasGroup;
    co_await FadeStep(curtain, 1, duration, true);
    if (curtain) curtain->alpha = 1;
    // The canvas is switched only once the curtain is fully opaque, so the change is not seen.
    if (_canvas) _canvas->enabled = false;
    AsyncOperationPtr op = SceneManager::LoadSceneAsync(index, scene_mode);
    while (!op->isDone) co_await Wait::frame();
    co_await FadeStep(curtain, 0, duration, true);
    if (curtain) curtain->alpha = 0;
}

Sequence SceneLoader::UnLoadScene_FadeInOut(int index, Ref<Canvas> _canvas, float duration) {
    Ref<CanvasGroup> curtain = canvasGroup;
    co_await FadeStep(curtain, 1, duration, true);
    if (curtain) curtain->alpha = 1;
    if (_canvas) _canvas->enabled = true;
    AsyncOperationPtr op = SceneManager::UnloadSceneAsync(index);
    while (!op->isDone) co_await Wait::frame();
    co_await FadeStep(curtain, 0, duration, true);
    if (curtain) curtain->alpha = 0;
}

Sequence SceneLoader::Fade_InOut_Text(Ref<CanvasGroup> banner, float duration) {
    // An active banner counts as already showing, so a repeated call ends here instead of running
    // two fades on one group.
    if (!banner || banner->gameObject()->activeSelf()) co_return;
    banner->gameObject()->SetActive(true);
    // Banner fades use deltaTime, whereas the curtain uses unscaledDeltaTime.
    co_await FadeStep(banner, 1, duration, false);
    if (banner) banner->alpha = 1;
    co_await Wait::seconds(0.5f);
    co_await FadeStep(banner, 0, duration, false);
    if (banner) {
        banner->alpha = 0;
        banner->gameObject()->SetActive(false);
    }
}

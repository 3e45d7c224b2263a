#pragma once
// Owns the full-screen fade curtain for the whole run and builds the fade and scene-load sequences callers run.
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Sequence.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"

class SceneLoader : public engine::Component {
public:
    static inline engine::Ref<SceneLoader> Instance;
    static constexpr float fadeDuration = 0.7f;
    using Delegate_Function = std::function<void()>;

    engine::Ref<engine::CanvasGroup> canvasGroup;   // the curtain: 0 clear, 1 black

    void Awake() override;

    // Each builds a sequence without starting it; the caller runs it on its own component.
    engine::Sequence FadeInCanvas(float duration);
    engine::Sequence FadeOutCanvas(float duration);
    engine::Sequence Fade_In_Out_Canvas(float duration, Delegate_Function _OnFade_In, Delegate_Function _OnFade_Out);
    engine::Sequence LoadScene_FadeInOut(int index, engine::LoadSceneMode scene_mode, engine::Ref<engine::Canvas> _canvas,
                                         float duration);
    engine::Sequence UnLoadScene_FadeInOut(int index, engine::Ref<engine::Canvas> _canvas, float duration);
    engine::Sequence Fade_InOut_Text(engine::Ref<engine::CanvasGroup> canvasGroup, float duration);

    // One curtain step toward `target`: eases from the present alpha each frame, lands on the target.
    static engine::Sequence FadeStep(engine::Ref<engine::CanvasGroup> group, float target, float duration,
                                     bool realTime);

    void reflect(engine::Reflect& r) override { r.field("canvasGroup", canvasGroup); }
};

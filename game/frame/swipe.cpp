/*
 * Update spreads the child pages evenly over 0..1 and lets scroll_pos decide which one is
 * selected. While the mouse button is held, scroll_pos follows the bar; otherwise the bar is eased
 * towards the selected page. WhichBtnClicked sets scroll_pos and starts a timed glide that Update
 * carries on for about a second.
 */
#include "game/frame/swipe.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Scrollbar.h"

using namespace engine;

namespace {
float toward(float from, float to, float t) { return from + (to - from) * std::clamp(t, 0.f, 1.f); }

void ease_scale(Transform& page, float target) {
    Vector3 s = page.localScale();
    page.set_localScale({toward(s.x, target, 0.1f), toward(s.y, target, 0.1f), 0});
}
} // namespace

int swipe::PageAt(float v) const {
    // The band width comes from the first two positions, so at least two are needed. With five
    // pages the step is 0.25 and half is 0.125: 0.3 falls in page 1, while 0.375 lies on an edge
    // and gives -1.
    if (pos.size() < 2) return -1;
    float half = (pos[1] - pos[0]) / 2;
    for (size_t i = 0; i < pos.size(); ++i)
        if (v > pos[i] - half && v < pos[i] + half) return int(i);
    return -1;
}

void swipe::Update() {
    int n = transform()->childCount();
    // With fewer than two pages there is nothing to move between.
    if (n < 2) {
        pos.assign(size_t(n), 0.f);
        return;
    }
    // At least two pages are left here, so the divisor is never zero; five pages give 0, 0.25,
    // 0.5, 0.75 and 1.
    float d = 1.f / float(n - 1);
    pos.resize(size_t(n));
    for (int i = 0; i < n; ++i) pos[size_t(i)] = d * float(i);

    Scrollbar* bar = scrollbar ? scrollbar->GetComponent<Scrollbar>() : nullptr;
    if (!bar) return;

    if (runIt) {
        if (PageAt(scroll_pos) >= 0 && btnNumber >= 0 && btnNumber < n) {
            bar->SetValueWithoutNotify(toward(bar->value(), pos[size_t(btnNumber)], Time::deltaTime));
            // Takes back the name that WhichBtnClicked searches for, so a later search does not
            // stop at this button.
            if (takeTheBtn) takeTheBtn->gameObject()->name = ".";
        }
        time += Time::deltaTime;
        if (time > 1) {
            time = 0;
            runIt = false;
        }
    }

    int page = PageAt(scroll_pos);
    if (Input::GetMouseButton(0)) scroll_pos = bar->value();
    else if (page >= 0) bar->SetValueWithoutNotify(toward(bar->value(), pos[size_t(page)], 0.1f));

    // Asked again because a held button may just have moved scroll_pos.
    page = PageAt(scroll_pos);
    if (page < 0) return;
    // Reported when the selection changes, not every frame: the log is kept for the whole run.
    if (page != selected_) Log::warning("Current Selected Level " + std::to_string(page));
    selected_ = page;
    for (int i = 0; i < n; ++i) ease_scale(*transform()->GetChild(i), i == page ? 1.f : 0.8f);
}

// Finds the button's index by renaming it and scanning its siblings for that name; the first match
// wins and becomes the page number.
void swipe::WhichBtnClicked(Ref<Button> btn) {
    if (!btn) return;
    btn->gameObject()->name = "clicked";
    Transform* parent = btn->transform()->parent();
    if (!parent) return;
    for (int i = 0; i < parent->childCount(); ++i) {
        if (parent->GetChild(i)->gameObject()->name != "clicked") continue;
        btnNumber = i;
        takeTheBtn = btn;
        time = 0;
        runIt = true;
        // Selecting the page at once makes the snap in Update pull the same way as the glide.
        // Before the first Update pos is empty, hence the size test.
        if (size_t(i) < pos.size()) scroll_pos = pos[size_t(i)];
        return;
    }
}

#pragma once
// A page carousel steered by a scrollbar: it snaps to the page nearest to where a drag ended, grows the selected
// page and shrinks the others; page buttons glide it to their page.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"
#include "engine/ui/Button.h"

class swipe : public engine::Component {
public:
    engine::Ref<engine::GameObject> scrollbar;   // carries the Scrollbar, value 0..1
    float scroll_pos = 0;
    std::vector<float> pos;
    bool runIt = false;
    float time = 0;
    engine::Ref<engine::Button> takeTheBtn;
    int btnNumber = 0;

    void Update() override;
    void WhichBtnClicked(engine::Ref<engine::Button> btn);

    // The page whose open band (p[i] - d/2, p[i] + d/2) holds v, or -1 (also on a band's edge).
    int PageAt(float v) const;

    void reflect(engine::Reflect& r) override {
        r.field("scroll_pos", scroll_pos);
        r.field("pos", pos);
        r.field("runIt", runIt);
        r.field("time", time);
        r.field("btnNumber", btnNumber);
    }

private:
    int selected_ = -1;   // the page last reported in the log
};

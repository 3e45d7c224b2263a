/*
 * Feeds window events to the input layer and the world. handle() posts keys, buttons, pointer and
 * scroll at once, but sums mouse motion until endFrame() turns it into axes, so endFrame() belongs
 * after the frame's last event. The set of held names pairs each release with a press.
 */
#include "engine/render/WindowInput.h"

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/KeyMap.h"
#include "engine/ui/Screen.h"

namespace engine {

void WindowInput::key(const std::string& name, bool down) {
    if (name.empty()) return;
    if (down) held_.insert(name);
    else if (!held_.erase(name)) return;  // a release whose press we never saw (focus came back mid-press)
    Input::PostKey(name, down);
}

void WindowInput::pointer(int x, int y) {
    // Window rows grow downward; the input layer's pointer has its origin at the bottom-left.
    Input::PostMouse({float(x), float(Screen::height - 1 - y)});
}

void WindowInput::handle(const WindowEvent& e) {
    using T = WindowEvent::Type;
    switch (e.type) {
    case T::KeyDown:
        if (!e.repeat) key(std::string(KeyMap::nameOfScancode(e.scancode)), true);
        break;
    case T::KeyUp: key(std::string(KeyMap::nameOfScancode(e.scancode)), false); break;
    case T::MouseMove:
        pointer(e.x, e.y);
        // Several motion events can arrive in one frame, so they add up.
        dx_ += e.dx;
        dy_ += e.dy;
        break;
    case T::MouseDown:
    case T::MouseUp:
        // The pointer is posted before the button, so the click comes with its own position.
        pointer(e.x, e.y);
        key(std::string(KeyMap::nameOfMouseButton(e.button)), e.type == T::MouseDown);
        break;
    case T::MouseWheel: Input::PostScroll({float(e.dx), float(e.dy)}); break;
    case T::FocusGained: World::get().send_application_focus(true); break;
    case T::FocusLost:
        releaseAll();
        World::get().send_application_focus(false);
        break;
    case T::Minimised:
    case T::Restored: {
        // Window managers repeat these; the game hears each change once.
        const bool pause = e.type == T::Minimised;
        // paused_ starts false, so a Restored event before any Minimised one is dropped.
        if (pause == paused_) break;
        paused_ = pause;
        World::get().send_application_pause(pause);
        break;
    }
    case T::Quit: quit_ = true; break;
    case T::TextInput:
    case T::Resized: break;
    }
}

void WindowInput::endFrame() {
    Input::SetAxis("Mouse X", float(dx_) * mouseSensitivity, "mouse");
    // Window y grows downward, hence the minus: 10 pixels down at sensitivity 0.1 gives -1.
    Input::SetAxis("Mouse Y", float(-dy_) * mouseSensitivity, "mouse");
    dx_ = dy_ = 0;
}

void WindowInput::releaseAll() {
    // Posts directly because key() would erase from held_ during the loop. Once the set is empty,
    // key() ignores late releases of these names.
    for (const std::string& name : held_) Input::PostKey(name, false);
    held_.clear();
}

} // namespace engine

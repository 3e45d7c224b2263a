/*
 * Turns the words of a mouse command into events posted to Input. The word at index 1 picks the
 * action; the word before it is not looked at. Every check comes before the first post, so a
 * command that fails sets the error and leaves the input untouched.
 */
#include "engine/app/ConsoleMouse.h"

#include <cstdlib>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

bool number(const std::string& s, float& out) {
    char* end = nullptr;
    out = std::strtof(s.c_str(), &end);
    // The whole word must be a number: "12px" stops the parse at 'p' and fails. An empty word also
    // leaves end on the terminator, hence the separate test. On failure out has still been
    // written.
    return !s.empty() && end && *end == 0;
}

const char* button_key(const std::string& which) {
    if (which == "left") return "Mouse0";
    if (which == "right") return "Mouse1";
    if (which == "middle") return "Mouse2";
    return nullptr;
}

} // namespace

bool mouse_command(const std::vector<std::string>& words, const std::function<GameObject*(const std::string&)>& find,
                   std::string& error) {
    const std::string what = words.size() > 1 ? words[1] : "";
    if (what == "move") {
        Vector2 at, offset;
        size_t next = 2;
        if (words.size() > 2 && !words[2].empty() && words[2][0] == '/') {
            GameObject* o = find(words[2]);
            if (!o) { error = "no object " + words[2]; return false; }
            at = RectTransform::PlacementOf(o->transform()).pixels.center();
            next = 3;
        }
        // next is the index of the first number, and 2 means no path was given. Plain coordinates
        // then need exactly 4 words, while a path takes 3 or 5, so a path with a single offset is
        // rejected.
        const bool absolute = next == 2;
        if (words.size() != next + 2 && !(words.size() == next && !absolute)) {
            error = "mouse move needs X Y, or a widget path and an optional DX DY";
            return false;
        }
        if (words.size() == next + 2 && !(number(words[next], offset.x) && number(words[next + 1], offset.y))) {
            error = "mouse move: expected numbers, got " + words[next] + " " + words[next + 1];
            return false;
        }
        Input::PostMouse(at + offset);
        return true;
    }
    if (what == "down" || what == "up" || what == "tap") {
        const char* key = button_key(words.size() > 2 ? words[2] : "left");
        if (!key) { error = "mouse buttons are left, right and middle"; return false; }
        // A tap passes both tests, so its press is posted before its release.
        if (what != "up") Input::PostKey(key, true);
        if (what != "down") Input::PostKey(key, false);
        return true;
    }
    error = "expected mouse move, down, up or tap";
    return false;
}

} // namespace engine

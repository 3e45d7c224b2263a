#pragma once
// The console's "mouse" command: moves the pointer and presses mouse buttons as the window would.
#include <functional>
#include <string>
#include <vector>

namespace engine {

class GameObject;

// mouse move X Y            the pointer to screen pixels (origin bottom-left)
// mouse move PATH [DX DY]   the pointer to the centre of a widget's rectangle, plus an offset in pixels
// mouse down|up|tap [left|right|middle]
// Both take effect in the next frame's input step.
bool mouse_command(const std::vector<std::string>& words, const std::function<GameObject*(const std::string&)>& find,
                   std::string& error);

} // namespace engine

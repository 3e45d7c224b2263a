#pragma once
// Scene loads and links that several menus bind to their buttons.
#include <string>

class SceneCalls {
public:
    static void Load_Scene(int index);            // single mode
    static void Load_AdditveScene(int index);
    static void UnLoad_AdditveScene(int index);   // no curtain, no canvas touched
    static void Open_URL(const std::string& url);
};

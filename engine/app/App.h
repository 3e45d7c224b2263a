#pragma once
// The program: command line, services, the start scene and the frame loop, headless or windowed.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/Presenter.h"

namespace engine {

struct AppOptions {
    bool headless = false;
    std::string script;
    std::string dataDir;
    uint32_t seed = 1;
    float dt = 1.0f / 60.0f;
    std::string scene;          // build index or name; empty for the home scene
    std::string screenshot;
    bool printFps = false;      // the window prints its frame rate once a second
    std::vector<std::pair<std::string, std::string>> extra;   // game options (--name value)
    bool help = false;
};

class App {
public:
    static App& get();

    // Game hooks, set by the program's main before run().
    std::function<void()> registerContent;
    // Called before a start scene other than the home scene is built: creates what the home scene keeps
    // across loads.
    std::function<void()> prepareStartScene;
    // Creates the window's presenter (null: no window could be opened).
    std::function<std::unique_ptr<Presenter>(const AppOptions&)> makePresenter;
    // Extra options the game accepts (--name value), for --help.
    std::vector<std::pair<std::string, std::string>> gameOptions;

    int run(int argc, char** argv);
    // Parses; false with a message on bad input.
    bool parse(int argc, char** argv, AppOptions& out, std::string& error) const;
    std::string usage() const;

    // One frame: headless frames take the fixed real time, windowed ones the real elapsed time.
    void step();
    void request_quit() { quit_ = true; }
    bool quitting() const { return quit_; }
    const AppOptions& options() const { return options_; }
    const std::string* option(const std::string& name) const;
    float frame_dt() const { return options_.dt; }
    Presenter* presenter() const { return presenter_.get(); }

    // Sets up services and the start scene without running the loop (tests use it).
    void boot(const AppOptions& o);

private:
    AppOptions options_;
    std::unique_ptr<Presenter> presenter_;
    bool quit_ = false;
    double last_time_ = 0;
    int input_hook_ = 0;
    bool reset_hook_installed_ = false;
};

} // namespace engine

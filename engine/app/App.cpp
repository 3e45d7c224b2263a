/*
 * Turns a command line into a running program. run() parses the options, checks what can fail
 * early, creates the presenter and calls boot(), which sets up services and loads the start scene.
 * After that either a console script or the loop here drives the frames, both through step().
 * boot() stores the options that step() and option() read, so it has to run before them.
 */
#include "engine/app/App.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <thread>

#include "engine/app/Console.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/net/Http.h"
#include "engine/storage/DataDir.h"

namespace engine {

namespace {
// The handler does nothing but set this flag, as little else is allowed inside a signal handler;
// step() reads it after a frame and turns it into a normal quit.
volatile std::sig_atomic_t g_interrupted = 0;
void on_signal(int) { g_interrupted = 1; }

// A steady clock, so a change of the system time cannot make a frame long or negative. Just
// differences between two readings mean anything.
double now_seconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}
} // namespace

App& App::get() {
    static App a;
    return a;
}

std::string App::usage() const {
    std::string u =
        "usage: citygame [options]\n"
        "  --headless            no window and no sound; fixed frame time\n"
        "  --script FILE         run a console script, then exit with its status\n"
        "  --data-dir DIR        where saves and preferences live (default $XDG_DATA_HOME/citygame)\n"
        "  --seed N              seed of the random source (default 1)\n"
        "  --dt SECONDS          real time of one headless frame (default 1/60)\n"
        "  --scene INDEX|NAME    start in this scene instead of the home scene\n"
        "  --screenshot FILE     save the last frame as PNG when the program ends\n"
        "  --print-fps           print the window's frame rate once a second\n"
        "  --help                this text\n";
    constexpr size_t kHelpColumn = 22;   // where the built-in options' texts start
    for (auto& [name, help] : gameOptions) {
        const std::string flag = "--" + name + " VALUE";
        // Pads the flag to the help column: "--foo VALUE" has 11 characters and gets 11 spaces. A
        // flag of 22 or more gets two spaces instead, which also keeps the subtraction from
        // wrapping.
        u += "  " + flag + std::string(flag.size() < kHelpColumn ? kHelpColumn - flag.size() : 2, ' ') + help + "\n";
    }
    return u;
}

bool App::parse(int argc, char** argv, AppOptions& o, std::string& error) const {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Takes the next argument and moves i past it, so the loop does not parse the value as an
        // option of its own.
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) { error = a + " needs a value"; return false; }
            out = argv[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") o.headless = true;
        else if (a == "--help" || a == "-h") o.help = true;
        else if (a == "--print-fps") o.printFps = true;
        else if (a == "--script") { if (!value(o.script)) return false; }
        else if (a == "--data-dir") { if (!value(o.dataDir)) return false; }
        else if (a == "--scene") { if (!value(o.scene)) return false; }
        else if (a == "--screenshot") { if (!value(o.screenshot)) return false; }
        else if (a == "--seed") {
            if (!value(v)) return false;
            char* end = nullptr;
            unsigned long s = std::strtoul(v.c_str(), &end, 10);
            if (v.empty() || *end) { error = "--seed takes a whole number"; return false; }
            o.seed = uint32_t(s);
        } else if (a == "--dt") {
            if (!value(v)) return false;
            char* end = nullptr;
            double d = std::strtod(v.c_str(), &end);
            // Written as !(d > 0) rather than d <= 0 so that "nan", which strtod accepts, is
            // refused too.
            if (v.empty() || *end || !(d > 0) || d > 1) { error = "--dt takes seconds in (0, 1]"; return false; }
            o.dt = float(d);
        } else {
            bool known = false;
            for (auto& [name, help] : gameOptions)
                if (a == "--" + name) {
                    if (!value(v)) return false;
                    o.extra.emplace_back(name, v);
                    known = true;
                }
            if (!known) { error = "unknown option " + a; return false; }
        }
    }
    return true;
}

// When an option was given twice, the first one wins, because parse() appends them in order. The
// pointer goes into options_ and is good until the next boot().
const std::string* App::option(const std::string& name) const {
    for (auto& [n, v] : options_.extra)
        if (n == name) return &v;
    return nullptr;
}

void App::boot(const AppOptions& o) {
    options_ = o;
    quit_ = false;
    if (!o.dataDir.empty()) DataDir::set(o.dataDir);
    Random::InitState(o.seed);
    SceneManager::Install();
    // The program's input step lives as long as this boot: a test's World::reset() takes it away, so test
    // programs that step input themselves are not stepped twice after one that booted the program.
    if (input_hook_ == 0) {
        input_hook_ = World::get().add_hook(FramePhase::Input, [] {
            Input::BeginFrame();
            Http::Poll();
        });
        if (!reset_hook_installed_) {
            reset_hook_installed_ = true;
            World::get().add_reset_hook([this] {
                if (input_hook_) World::get().remove_hook(input_hook_);
                input_hook_ = 0;
            });
        }
    }
    if (registerContent) registerContent();
    int start = 0;
    if (!o.scene.empty()) {
        char* end = nullptr;
        long idx = std::strtol(o.scene.c_str(), &end, 10);
        // The text counts as an index just when strtol consumed it whole: "2" is index 2, while
        // "2nd" is looked up as a name.
        start = *end == 0 ? int(idx) : SceneManager::BuildIndexOf(o.scene);
        if (start < 0 || SceneManager::NameOf(start).empty()) {
            Log::error("no scene " + o.scene + "; starting at the home scene");
            start = 0;
        } else if (start != 0 && prepareStartScene) {
            prepareStartScene();
        }
    }
    SceneManager::LoadSceneNow(start);
    // Read after the scene has loaded, so the first windowed frame does not count the loading
    // time.
    last_time_ = now_seconds();
}

void App::step() {
    float dt = options_.dt;
    if (presenter_) {
        if (!presenter_->pump()) quit_ = true;
        // A scripted run keeps the fixed frame time even with a window, so its waits and timeouts
        // match the frames it steps. Otherwise a frame is limited to 0.25 s: a 3 s stall advances
        // the game by a quarter second.
        if (options_.script.empty()) {
            double t = now_seconds();
            dt = float(std::min(0.25, std::max(0.0, t - last_time_)));
            last_time_ = t;
        }
    }
    World::get().frame(dt);
    if (presenter_) presenter_->present();
    if (g_interrupted) quit_ = true;
}

// Returns 2 for a command line it cannot use, 1 when a script or window cannot be opened or the
// final screenshot fails, and otherwise the script's status, or 0 after the loop.
int App::run(int argc, char** argv) {
    AppOptions o;
    std::string error;
    if (!parse(argc, argv, o, error)) {
        std::cerr << "citygame: " << error << "\n" << usage();
        return 2;
    }
    if (o.help) {
        std::cout << usage();
        return 0;
    }
    if (o.headless && !o.screenshot.empty()) {
        std::cerr << "citygame: --screenshot needs a window; it cannot be taken with --headless\n";
        return 2;
    }
    // Before any window opens, so a mistyped path fails at once.
    if (!o.script.empty()) {
        std::error_code ec;
        std::ifstream probe(o.script);
        if (!std::filesystem::is_regular_file(o.script, ec) || !probe) {
            std::cerr << "citygame: cannot open script " << o.script << "\n";
            return 1;
        }
    }
    std::signal(SIGINT, on_signal);
    std::signal(SIGTERM, on_signal);
    if (o.headless) Log::set_echo_always(true);
    if (!o.headless && makePresenter) {
        presenter_ = makePresenter(o);
        if (!presenter_) {
            std::cerr << "citygame: no window could be opened (try --headless)\n";
            return 1;
        }
    }
    boot(o);
    int status = 0;
    if (!o.script.empty()) {
        status = Console::get().run_script(o.script);
    } else {
        while (!quit_) {
            step();
            if (!presenter_) std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    }
    // Taken while the presenter still exists. A failure here does not replace a failing script's
    // status.
    if (presenter_ && !o.screenshot.empty() && !presenter_->screenshot(o.screenshot)) {
        std::cerr << "citygame: could not write " << o.screenshot << "\n";
        if (status == 0) status = 1;
    }
    // The world hears of the quit first, while the HTTP service and the presenter are still there
    // to be used.
    World::get().send_application_quit();
    Http::Shutdown();
    presenter_.reset();
    return status;
}

} // namespace engine

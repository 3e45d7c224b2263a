/*
 * Drives one whole run, from booting the game to the report and the exit status. Lines come from
 * the random actions or from a saved script, and each goes through the same path: written to the
 * new script, named to the watchdog, then executed by the console. Frames that run meanwhile call
 * a hook that checks the invariants and advances the frame count, which is the run's only game
 * clock. Everything worth reporting is gathered as notes, and a note that starts with FAULT makes
 * the run fail.
 */
#include "tests/soak/Soak.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <set>
#include <sstream>
#include <unistd.h>
#include <vector>

#include "content/Content.h"
#include "engine/app/App.h"
#include "engine/app/Console.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/storage/DataDir.h"
#include "engine/storage/SaveFile.h"
#include "tests/soak/Actions.h"
#include "tests/soak/Watchdog.h"

namespace soak {

using namespace engine;

namespace {

// Game time between the expectations written into the script.
constexpr double kCheckpointSeconds = 60;
// Planted faults come this far into the run, once the game has had time to start.
constexpr double kInjectAt = 0.4;
// The planted leak: one object kept across scene loads every this many frames.
constexpr long long kLeakEveryFrames = 10;

// Nine significant digits bring a float back exactly, so the frame time in the script header
// replays as the same value: 1/60 is written as 0.0166666675.
std::string float_text(double v) {
    char b[32];
    std::snprintf(b, sizeof b, "%.9g", v);
    return b;
}

// The console script being written: each line reaches the disk before it runs, so a crash leaves it whole.
class Script {
public:
    explicit Script(const std::string& path) : f_(std::fopen(path.c_str(), "w")) {}
    ~Script() {
        if (f_) std::fclose(f_);
    }
    bool ok() const { return f_ != nullptr; }
    void write(const std::string& line) {
        // Remembers where this line starts, so that refuse() can cut the file back to it. Only the
        // latest line can be taken back.
        last_ = std::ftell(f_);
        std::fputs((line + "\n").c_str(), f_);
        std::fflush(f_);
    }
    // The last line did not run: it stays only as a comment, so the replay does not try it.
    void refuse(const std::string& line, const std::string& why) {
        std::fflush(f_);
        // If the file cannot be cut, the line stays as it was written and no comment is added.
        if (ftruncate(fileno(f_), last_) != 0) return;
        // Cutting the file does not move the write position; without the seek the comment would
        // land past the new end, after a gap of zero bytes.
        std::fseek(f_, last_, SEEK_SET);
        write("# refused (" + why + "): " + line);
    }

private:
    std::FILE* f_;
    long last_ = 0;
};

std::string quoted(const std::string& s) { return "\"" + s + "\""; }

std::string loaded_scenes() {
    std::string names;
    for (auto& n : SceneManager::LoadedNames()) names += (names.empty() ? "" : ",") + n;
    return names;
}

// Builds the lines that pin the run's state: the loaded scenes, and the money if any is saved. A
// replay executes them like any other line and fails where its own state differs.
std::vector<std::string> checkpoint() {
    std::vector<std::string> lines{"expect Scene.loaded == " + quoted(loaded_scenes())};
    long long money = 0;
    if (SaveFile::Load("money", money)) lines.push_back("expect Save.money == " + std::to_string(money));
    return lines;
}

// The lines and seed of a saved script, for --replay.
bool read_replay(const std::string& path, std::vector<std::string>& lines, SoakOptions& o) {
    std::ifstream f(path);
    if (!f) return false;
    for (std::string line; std::getline(f, line);) {
        // The header overrides the seed and frame time given on the command line, because the same
        // input gives the same run only with both. The words are read in pairs, so "--seed 7 --dt
        // 0.02" sets two values.
        if (line.rfind("#! args:", 0) == 0) {
            std::istringstream words(line.substr(8));
            for (std::string w, v; words >> w >> v;) {
                if (w == "--seed") o.seed = uint32_t(std::stoul(v));
                if (w == "--dt") o.dt = std::stof(v);
            }
        }
        lines.push_back(line);
    }
    return true;
}

// Damages the save behind the game's back. The notes start with "planted", not FAULT, so the run
// fails only if a check notices the damage.
void inject(const std::string& what, std::vector<std::string>& notes) {
    if (what == "money") {
        long long money = 0;
        SaveFile::Load("money", money);
        SaveFile::Save("money", money + 777);
        notes.push_back("planted: saved money " + std::to_string(money) + " -> " + std::to_string(money + 777));
    } else if (what == "save") {
        // The temporary stream closes at the end of the statement, so the broken file is on disk
        // before the next frame reads it.
        std::ofstream(DataDir::get() / "save.json") << "{ \"money\": ";
        notes.push_back("planted: a cut-off save.json");
    }
}

} // namespace

int Soak::run(const SoakOptions& given) {
    SoakOptions o = given;
    std::vector<std::string> replayLines;
    // Comes before the names below are built, since the script's header may change the seed they
    // contain.
    if (!o.replay.empty() && !read_replay(o.replay, replayLines, o)) {
        std::cerr << "soak: cannot read " << o.replay << "\n";
        return 2;
    }
    // The separate prefix lets a replay of soak-7.txt write replay-7.txt beside it and not
    // overwrite the script being replayed.
    const std::string tag = o.replay.empty() ? "soak-" + std::to_string(o.seed) : "replay-" + std::to_string(o.seed);
    std::filesystem::create_directories(o.out);
    const std::string scriptPath = (std::filesystem::path(o.out) / (tag + ".txt")).string();
    const std::filesystem::path dataDir = std::filesystem::path(o.out) / (tag + "-data");
    // A save left by an earlier run with the same seed would change the starting state, and the
    // run would no longer follow from its seed.
    std::filesystem::remove_all(dataDir);
    std::filesystem::create_directories(dataDir);
    Script script(scriptPath);
    if (!script.ok()) {
        std::cerr << "soak: cannot write " << scriptPath << "\n";
        return 2;
    }
    std::cout << "soak: seed " << o.seed << ", " << o.minutes << " min of game time; script " << scriptPath
              << std::endl;
    script.write("# Soak run: seed " + std::to_string(o.seed) + ", " + float_text(o.minutes) +
                 " min of game time. Replay: tests/run-scenario CITYGAME THIS_FILE WORKDIR; with the checks:");
    script.write("# citygame_soak --replay THIS_FILE");
    script.write("#! args: --seed " + std::to_string(o.seed) + " --dt " + float_text(o.dt));

    App& app = App::get();
    content::install(app);
    AppOptions ao;
    ao.headless = true;
    ao.dataDir = dataDir.string();
    ao.seed = o.seed;
    ao.dt = o.dt;
    app.boot(ao);

    // Created after the boot, so the time spent starting the game does not count towards a hang.
    Watchdog watchdog(o.hangSeconds, scriptPath);
    Invariants invariants(o.limits);
    long long frames = 0;
    const double seconds = o.minutes * 60;
    // The hook holds references to these locals, so frames may run only while this function has
    // not returned.
    World::get().add_hook(FramePhase::Input, [&] {
        invariants.check(o.dt);
        ++frames;
        watchdog.tick();
        // Starts a tenth of the way into the run. At 60 frames a second it adds 6 objects a
        // second, or 180 between two counts 30 seconds apart.
        if (o.inject == "objects" && frames % kLeakEveryFrames == 0 && double(frames) * o.dt >= seconds * 0.1)
            DontDestroyOnLoad(GameObject::Create("Planted leak"));
    });

    Console& console = Console::get();
    Actions actions(o.seed);
    std::map<std::string, long long> kinds;
    std::set<std::string> scenes;
    std::vector<std::string> notes;
    const auto wallStart = std::chrono::steady_clock::now();
    double nextCheckpoint = kCheckpointSeconds;
    // With nothing to plant this starts out true, and the loop never calls inject().
    bool injected = o.inject.empty();
    size_t replayAt = 0;
    auto gameTime = [&] { return double(frames) * o.dt; };

    // Runs one line and returns whether the run may go on. A false return has always added a FAULT
    // note first.
    auto run_line = [&](const std::string& line) {
        script.write(line);
        watchdog.doing(line);
        std::string error;
        if (console.execute(line, error)) {
            // Frames do not run once the program is quitting: the run would only idle on.
            if (!app.quitting()) return true;
            notes.push_back("FAULT: the program quit after \"" + line + "\"");
            return false;
        }
        // Random input may well ask for something the game cannot do at that moment, so a failed
        // line is normally just refused. A scene that does not load, or a program that is
        // quitting, ends the run.
        if (line.rfind("load-scene", 0) == 0 || app.quitting()) {
            notes.push_back("FAULT: \"" + line + "\" failed: " + error);
            return false;
        }
        // Lines refused in the first run are comments in its script, so a line that fails now
        // means the game took another course.
        if (!o.replay.empty()) {
            notes.push_back("FAULT: the replay strayed: \"" + line + "\" failed: " + error);
            return false;
        }
        script.refuse(line, error);
        return true;
    };

    bool going = true;
    while (going && invariants.faults().empty()) {
        Action a;
        if (!o.replay.empty()) {
            // A replay ends with its lines and ignores the minutes asked for.
            if (replayAt >= replayLines.size()) break;
            a = {"line", {replayLines[replayAt++]}};
        } else {
            // Tested between actions only, so the last action may carry the run a little past its
            // time.
            if (gameTime() >= seconds) break;
            a = actions.next();
        }
        ++kinds[a.kind];
        // The assignment inside the condition keeps the result for the outer loop: a failed line
        // ends both, and a fault found by the hook also drops the rest of the action.
        for (const std::string& line : a.lines)
            if (!(going = run_line(line)) || !invariants.faults().empty()) break;
        for (auto& n : SceneManager::LoadedNames()) scenes.insert(n);
        if (!injected && o.inject != "objects" && gameTime() >= seconds * kInjectAt) {
            injected = true;
            inject(o.inject, notes);
        }
        // Not done in a replay, whose script already holds these lines. The due time moves by a
        // fixed step, so after an action that took 130 seconds from the start, the checkpoints due
        // at 60 and 120 are written after this action and the next.
        if (o.replay.empty() && going && gameTime() >= nextCheckpoint) {
            nextCheckpoint += kCheckpointSeconds;
            for (const std::string& line : checkpoint()) going = going && run_line(line);
        }
    }
    // Skipped after a fault, so that the report keeps to what stopped the run.
    if (invariants.faults().empty()) invariants.finish();
    if (going && invariants.faults().empty() && o.replay.empty())
        for (const std::string& line : checkpoint()) run_line(line);
    for (const std::string& f : invariants.faults()) notes.push_back("FAULT: " + f);
    // Written as comments, so a script that ends in a fault can still be replayed.
    for (const std::string& n : notes) script.write("# " + n);

    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    std::ostringstream r;
    r << "soak: seed " << o.seed << ": " << float_text(gameTime() / 60) << " min of game time (" << frames
      << " frames), " << float_text(wall) << " s of wall time\nsoak: actions:";
    for (auto& [k, n] : kinds) r << " " << k << " " << n << ";";
    r << "\nsoak: scenes:";
    for (auto& s : scenes) r << " " << quoted(s);
    r << "\nsoak: " << invariants.moneyOperations() << " operations paid or charged; objects "
      << invariants.objects() << " at the last count, " << invariants.peakObjects() << " at most; log: "
      << invariants.errors() << " errors, " << invariants.warnings() << " warnings\n";
    for (auto& [line, n] : invariants.errorLines()) r << "soak:   error x" << n << ": " << line << "\n";
    for (auto& [line, n] : invariants.warningLines()) r << "soak:   warning x" << n << ": " << line << "\n";
    bool faulty = false;
    for (const std::string& n : notes) {
        r << "soak: " << n << "\n";
        faulty = faulty || n.rfind("FAULT", 0) == 0;
    }
    r << "soak: " << (faulty ? "FAILED" : "clean") << "; script " << scriptPath << "\n";
    std::cout << r.str() << std::flush;
    std::ofstream(std::filesystem::path(o.out) / (tag + "-report.txt")) << r.str();
    World::get().send_application_quit();
    return faulty ? 1 : 0;
}

} // namespace soak

/*
 * Watches the running game frame by frame and collects a text for each broken rule: money that
 * doesn't add up, files that differ from memory, objects that keep growing, a screen that is
 * stuck. The constructor takes the saved money and the end of the log as its starting point, so it
 * belongs after the save is in place. `check` then runs the cheap tests each frame and the dearer
 * ones at intervals. `finish` catches what was logged or saved after the last check.
 */
#include "tests/soak/Invariants.h"

#include <exception>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/storage/DataDir.h"
#include "engine/storage/Prefs.h"
#include "engine/storage/SaveFile.h"
#include "engine/ui/CanvasGroup.h"
#include "game/frame/Player_Stats.h"
#include "game/frame/SceneLoader.h"
#include "tests/soak/Controls.h"

namespace soak {

using namespace engine;

namespace {

// The cap on different texts kept for each level, not on how often each may occur.
constexpr size_t kLinesKept = 12;

long long saved_money() {
    long long m = 0;
    SaveFile::Load("money", m);
    return m;
}

// The file's content, or a fault; absent files hold nothing.
std::string parse_file(const std::filesystem::path& p, nlohmann::json& out) {
    // With an error code `exists` does not throw; a path that can't be examined counts as absent.
    std::error_code ec;
    if (!std::filesystem::exists(p, ec)) {
        out = nlohmann::json::object();
        return {};
    }
    std::ifstream f(p);
    std::stringstream text;
    text << f.rdbuf();
    try {
        out = nlohmann::json::parse(text.str());
    } catch (const std::exception& e) {
        return p.filename().string() + " does not parse: " + e.what();
    }
    // A lone number or a list is valid JSON too, but the callers look up keys.
    if (!out.is_object()) return p.filename().string() + " holds no object of keys";
    return {};
}

} // namespace

Invariants::Invariants(InvariantLimits limits)
    : limits_(limits), census_(limits.growthWindow, limits.minGrowth) {
    ledger_.start(saved_money());
    // Lines logged before this point are skipped, since the money they tell of is already in the
    // starting sum.
    logRead_ = Log::lines().size();
}

void Invariants::fault(const std::string& what) { faults_.push_back(what); }

void Invariants::read_log() {
    const auto& lines = Log::lines();
    // The log drops its older half when it grows long: start again from where the kept lines begin.
    if (lines.size() < logRead_) logRead_ = 0;
    for (; logRead_ < lines.size(); ++logRead_) {
        const LogLine& l = lines[logRead_];
        // The ledger gets each new line, Info included; only warnings and errors go on to the
        // counts below.
        if (std::string f = ledger_.line(l.text); !f.empty()) fault(f);
        if (l.level == LogLevel::Info) continue;
        auto& kept = l.level == LogLevel::Error ? errorLines_ : warningLines_;
        ++(l.level == LogLevel::Error ? errors_ : warnings_);
        // Once twelve texts are kept, a new one adds only to the total, while a repeat of a kept
        // one still raises its own count.
        if (kept.size() < kLinesKept || kept.count(l.text)) ++kept[l.text];
    }
}

void Invariants::check_money() {
    const long long saved = saved_money();
    if (std::string f = ledger_.saved(saved); !f.empty()) fault(f);
    Player_Stats* wallet = Player_Stats::Instance.get();
    if (!wallet || wallet->destroying() || !wallet->isActiveAndEnabled() || wallet->money == saved) {
        walletOff_ = 0;
        return;
    }
    // Only an unbroken run of differing frames counts, as one match resets it. The test is for
    // equality, so a run gives one fault: with a limit of 3, at its third frame.
    if (++walletOff_ == limits_.walletGraceFrames)
        fault("Player_Stats.money is " + std::to_string(wallet->money) + " while " + std::to_string(saved) +
              " is saved");
}

void Invariants::check_files() {
    const std::filesystem::path dir = DataDir::get();
    nlohmann::json disk;
    if (std::string f = parse_file(dir / "save.json", disk); !f.empty()) return fault(f);
    // Parsed values are compared, so spacing and the order of keys make no difference.
    if (disk != SaveFile::snapshot()) fault("save.json on disk differs from what the game holds as saved");
    // The comparison above takes 5.0 and 5 as equal, so the type needs a test of its own. A save
    // without money passes.
    if (disk.contains("money") && !disk["money"].is_number_integer()) fault("the saved money is not a whole number");
    if (std::string f = parse_file(dir / "prefs.json", disk); !f.empty()) return fault(f);
    if (disk != Prefs::snapshot()) fault("prefs.json on disk differs from the preferences the game holds");
}

void Invariants::census() {
    ObjectCensus::Counts counts;
    objects_ = 0;
    for (auto& o : World::get().objects()) {
        if (!o || o->destroying()) continue;
        ++objects_;
        ++counts[ObjectCensus::kind(o->name)];
    }
    peakObjects_ = std::max(peakObjects_, objects_);
    for (const std::string& k : census_.sample(counts)) fault("objects keep growing: " + k);
}

void Invariants::check_stuck(float dt) {
    CanvasGroup* curtain = SceneLoader::Instance ? SceneLoader::Instance->canvasGroup.get() : nullptr;
    behindCurtain_ = curtain && curtain->alpha >= 0.999f ? behindCurtain_ + dt : 0;
    // True only in the frame that crosses the limit. With a limit of 20 and steps of 0.5, the sum
    // 20 reports, as 19.5 is below the limit; 20.5 does not.
    if (behindCurtain_ >= limits_.stuckSeconds && behindCurtain_ - dt < limits_.stuckSeconds)
        fault("the curtain has stayed black for " + std::to_string(int(limits_.stuckSeconds)) + " s");
    // Looking for controls is slow: only while the game stands still, twice a second.
    if (Time::timeScale > 0) {
        stoppedBare_ = 0;
        return;
    }
    // One look stands for 30 frames, so it adds 30 times this frame's length; a single visible
    // control clears the sum.
    if (frame_ % 30 == 0) stoppedBare_ = visible_controls().empty() ? stoppedBare_ + dt * 30 : 0;
    if (stoppedBare_ >= limits_.stuckSeconds) {
        fault("the game has stood still for " + std::to_string(int(limits_.stuckSeconds)) +
              " s with no control on the screen");
        // Keeps the fault from repeating. At this size a float moves in steps of 64, so the small
        // additions vanish until the sum is set back to 0.
        stoppedBare_ = -1e9f;
    }
}

// Runs even when a fault is already held, and may add more to it.
void Invariants::finish() {
    read_log();
    check_money();
    check_files();
}

void Invariants::check(float dt) {
    // The run stops at its first faulty frame; later frames would only repeat it.
    if (!faults_.empty()) return;
    ++frame_;
    // The log goes first: `check_money` holds the saved sum against a ledger that has to know this
    // frame's lines.
    read_log();
    check_money();
    // The interval must not be zero, as it is a divisor here.
    if (frame_ % limits_.fileCheckFrames == 0) check_files();
    sinceCensus_ += dt;
    if (sinceCensus_ >= limits_.censusSeconds) {
        sinceCensus_ = 0;
        census();
    }
    check_stuck(dt);
}

} // namespace soak

#pragma once
// What must hold after every frame of a soak: the saved money changes only by operations that pay or charge, and
// the game's wallet shows what is saved; the save and preference files parse and hold what the game holds; no kind
// of object keeps growing; the game is not left stuck behind an opaque curtain or stopped with nothing to tap.
// Also keeps the log's errors and warnings for the report.
#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "tests/soak/MoneyLedger.h"
#include "tests/soak/ObjectCensus.h"

namespace soak {

struct InvariantLimits {
    float censusSeconds = 30;     // game time between object samples
    size_t growthWindow = 10;     // samples a kind must keep growing over
    size_t minGrowth = 40;        // and by at least this many objects
    float stuckSeconds = 60;      // game time behind an opaque curtain, or stopped with no control, that is a hang
    int fileCheckFrames = 30;     // frames between reads of the files from disk
    int walletGraceFrames = 3;    // frames the wallet may differ from the save (a scene's first frames)
};

class Invariants {
public:
    explicit Invariants(InvariantLimits limits);

    // After each frame of `dt` seconds of game time.
    void check(float dt);
    // At the end: the log, the money and the files once more.
    void finish();

    const std::vector<std::string>& faults() const { return faults_; }
    long long moneyOperations() const { return ledger_.operations(); }
    size_t peakObjects() const { return peakObjects_; }
    size_t objects() const { return objects_; }
    long long errors() const { return errors_; }
    long long warnings() const { return warnings_; }
    // The first distinct error and warning lines, with how often each came.
    const std::map<std::string, long long>& errorLines() const { return errorLines_; }
    const std::map<std::string, long long>& warningLines() const { return warningLines_; }

private:
    void fault(const std::string& what);
    void read_log();
    void check_money();
    void check_files();
    void census();
    void check_stuck(float dt);

    InvariantLimits limits_;
    MoneyLedger ledger_;
    ObjectCensus census_;
    size_t logRead_ = 0;
    long long frame_ = 0;
    float sinceCensus_ = 0;
    int walletOff_ = 0;
    float behindCurtain_ = 0;
    float stoppedBare_ = 0;
    size_t peakObjects_ = 0;
    size_t objects_ = 0;
    long long errors_ = 0;
    long long warnings_ = 0;
    std::map<std::string, long long> errorLines_;
    std::map<std::string, long long> warningLines_;
    std::vector<std::string> faults_;
};

} // namespace soak

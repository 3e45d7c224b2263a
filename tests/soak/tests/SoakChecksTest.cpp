/*
 * Tests the money ledger and the object census on hand-made log lines and counts, without booting
 * the game. Each test walks a table of cases and names the failing one in its message.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/soak/MoneyLedger.h"
#include "tests/soak/ObjectCensus.h"

namespace soak {
namespace {

// One run of the ledger: the money at the start, the lines fed in, and the reading of the save
// that follows them.
struct LedgerCase {
    const char* name;
    long long start;
    std::vector<std::string> lines;   // log lines, then the saved money after them
    long long saved;
    const char* fault;                // a part of the fault, or "" for none
};

TEST(MoneyLedger, FollowsTheSavedMoneyThroughTheOperations) {
    const LedgerCase cases[] = {
        {"nothing happens", 500, {}, 500, ""},
        {"other lines pass", 500, {"Loading Cars", "moneyText set"}, 500, ""},
        {"a fare and a purchase", 500, {"money: 500 -> 1739 (reward)", "money: 1739 -> 739 (purchase)"}, 739, ""},
        {"a change with no operation", 500, {}, 620, "changed from 500 to 620 without an operation"},
        {"saved short of the operation", 500, {"money: 500 -> 900 (reward)"}, 800, "changed from 900 to 800"},
        {"a charge from a stale copy", 2000, {"money: 500 -> 400 (purchase)"}, 400, "started from money 500 while 2000"},
        {"a line that does not read", 500, {"money: lots"}, 500, "does not read as BEFORE -> AFTER"},
        {"a save deleted counts as none", 0, {"money: 0 -> 500 (starting money)"}, 500, ""},
    };
    for (const LedgerCase& c : cases) {
        SCOPED_TRACE(c.name);
        MoneyLedger ledger;
        ledger.start(c.start);
        std::string fault;
        // The line is fed in even when a fault is already held, because the ledger has to follow
        // every operation; only the first fault is kept for the comparison.
        for (const std::string& l : c.lines)
            if (std::string f = ledger.line(l); fault.empty()) fault = f;
        if (std::string f = ledger.saved(c.saved); fault.empty()) fault = f;
        // No fault needs its own branch: searching for an empty text succeeds in any string, so
        // the other check would accept a fault here.
        if (*c.fault == 0) {
            EXPECT_EQ(fault, "");
        } else {
            EXPECT_NE(fault.find(c.fault), std::string::npos) << fault;
        }
        // Either way the ledger follows on from what is saved: the next frame is clean.
        EXPECT_EQ(ledger.saved(c.saved), "");
    }
}

TEST(ObjectCensus, KindsDropCopyNumbers) {
    // Covers both bracket forms and bare trailing numbers, and two names that must come through
    // whole: one with a word in brackets and one that is all digits.
    const std::pair<const char*, const char*> cases[] = {
        {"Car(Clone)", "Car"}, {"Car (3)", "Car"},   {"NPC_Pedestrian_12", "NPC_Pedestrian"},
        {"Bullet 7", "Bullet"}, {"Player", "Player"}, {"42", "42"},
        {"Star0", "Star"},     {"Light (day)", "Light (day)"},
    };
    for (auto [name, kind] : cases) EXPECT_EQ(ObjectCensus::kind(name), kind) << name;
}

TEST(ObjectCensus, NamesOnlyKindsThatKeepGrowing) {
    struct Case {
        const char* name;
        std::vector<size_t> counts;   // one kind's count at each sample
        bool growing;
    };
    // Only the verdict on the last sample counts, and it looks at the last four numbers. "Growing
    // with pauses" is judged on 10, 14, 14, 18: two climbs in three steps and a growth of exactly
    // 8, which is just enough. "Too little growth" climbs at every step from 11 to 17 but gains
    // only 6.
    const Case cases[] = {
        {"steady", {10, 10, 10, 10, 10}, false},
        {"growing", {10, 12, 15, 18, 21}, true},
        {"growing with pauses", {10, 10, 14, 14, 18}, true},
        {"one jump, as when a scene loads", {10, 10, 10, 30, 30}, false},
        {"grew then freed", {10, 14, 18, 9, 20}, false},
        {"too little growth", {10, 11, 12, 13, 17}, false},
        {"growing before the window", {0, 2, 4, 10, 10, 10, 10, 10}, false},
        {"too few samples", {10, 20, 30}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A window of 4 samples and a growth of at least 8 objects, small enough to follow by
        // hand.
        ObjectCensus census(4, 8);
        std::vector<std::string> last;
        // The second kind stays at 3 throughout and so is never named; a result that is not empty
        // comes from the first.
        for (size_t n : c.counts) last = census.sample({{"Leak", n}, {"Steady", 3}});
        EXPECT_EQ(!last.empty(), c.growing);
        if (c.growing) {
            EXPECT_EQ(last.front().rfind("Leak: ", 0), 0u);
        }
    }
}

} // namespace
} // namespace soak

// Saved records written and read through the fields their reflect() lists.
#include "engine/storage/ReflectedJson.h"
#include "engine/storage/SaveFile.h"

#include "tests/engine/storage/TempDataDir.h"

#include <string>
#include <vector>

namespace {

// A record with text, integer, flag, float, vector and list fields. Both writing and reading go
// through the one list in reflect(), and a default such as "box" shows whether a field missing
// from the stored record was left alone.
struct Crate {
    std::string label = "box";
    int count = 0;
    bool sealed = false;
    float weight = 0;
    engine::Vector3 at;
    std::vector<int> slots = {0, 0};

    void reflect(engine::Reflect& r) {
        r.field("label", label);
        r.field("count", count);
        r.field("sealed", sealed);
        r.field("weight", weight);
        r.field("at", at);
        r.field("slots", slots);
        // Computed from weight, so it is written but has no member to be read back into: 12.5 > 10
        // gives true.
        r.property("heavy", [this] { return weight > 10; });
    }
};

// nlohmann::json finds these two by argument-dependent lookup, so they must stay in Crate's own
// namespace.
void to_json(nlohmann::json& j, const Crate& c) { j = engine::record_to_json(c); }
void from_json(const nlohmann::json& j, Crate& c) { engine::record_from_json(j, c); }

using engine::SaveFile;
using ReflectedJsonTest = TempDataDir;

TEST_F(ReflectedJsonTest, EveryFieldIsWrittenAndComesBack) {
    Crate c{"tools", 7, true, 12.5f, {1, 2, 3}, {4, 5}};
    const nlohmann::json j = c;
    EXPECT_EQ(j, nlohmann::json::parse(R"({"label":"tools","count":7,"sealed":true,"weight":12.5,
        "at":{"x":1.0,"y":2.0,"z":3.0},"slots":[4,5],"heavy":true})"));

    SaveFile::Save("crate", c);
    SaveFile::reload();
    Crate back;
    ASSERT_TRUE(SaveFile::Load("crate", back));
    EXPECT_EQ(back.label, "tools");
    EXPECT_EQ(back.count, 7);
    EXPECT_TRUE(back.sealed);
    EXPECT_EQ(back.weight, 12.5f);
    EXPECT_EQ(back.at, (engine::Vector3{1, 2, 3}));
    // slots starts as {0, 0}, so this also shows that loading replaces the list and does not
    // append to it.
    EXPECT_EQ(back.slots, (std::vector<int>{4, 5}));
}

TEST_F(ReflectedJsonTest, AnOlderRecordWithFewerFieldsKeepsTheDefaultsOfTheRest) {
    Crate c = nlohmann::json::parse(R"({"count": 3, "weight": null})").get<Crate>();
    EXPECT_EQ(c.count, 3);
    EXPECT_EQ(c.label, "box");
    // A stored null counts as an absent field and raises no error.
    EXPECT_EQ(c.weight, 0);
}

TEST_F(ReflectedJsonTest, AFieldOfTheWrongKindIsReportedAndTheRecordLeftAlone) {
    // None of these may be converted: 3.5 is not cut to 3, 1 is not taken as true, and an array is
    // not taken as a vector. The last record is not an object at all.
    const char* stored[] = {
        R"({"count": "3"})", R"({"count": 3.5})", R"({"sealed": 1})", R"({"label": 5})",
        R"({"weight": "heavy"})", R"({"at": [1, 2, 3]})", R"({"slots": {"a": 1}})", R"([1, 2])",
    };
    for (const char* text : stored) {
        write_bytes(file("save.json"), std::string(R"({"crate": )") + text + "}");
        SaveFile::reload();
        // Marks the end of the log, so a message from an earlier pass cannot satisfy this one's
        // check.
        const size_t from = engine::Log::lines().size();
        Crate c;
        // 42 is neither the default 0 nor the stored 3, so a reset or partly read crate would
        // show.
        c.count = 42;
        EXPECT_FALSE(SaveFile::Load("crate", c)) << text;
        EXPECT_EQ(c.count, 42) << text;
        EXPECT_TRUE(engine::Log::contains("\"crate\"", from)) << text;
    }
}

} // namespace

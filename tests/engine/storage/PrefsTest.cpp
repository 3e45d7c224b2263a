/*
 * Exercises the integer and float settings that Prefs keeps in prefs.json inside the data dir.
 * Tests set values, call reload() to drop what is held in memory, and read them back, or work on
 * the file's bytes directly to see what reached the disk. A set writes at once; when that fails,
 * the value stays in memory and Save() can write it later.
 */
#include "engine/storage/Prefs.h"

#include "tests/engine/storage/TempDataDir.h"

#include <cmath>
#include <limits>

namespace {

using engine::Prefs;
using PrefsTest = TempDataDir;

TEST_F(PrefsTest, AbsentKeysReadAsTheDefault) {
    EXPECT_EQ(Prefs::GetInt("graphic", 3), 3);
    EXPECT_EQ(Prefs::GetInt("data"), 0);
    EXPECT_EQ(Prefs::GetFloat("volume", 1.0f), 1.0f);
    EXPECT_EQ(Prefs::GetFloat("sensitivity"), 0.0f);
    EXPECT_FALSE(Prefs::HasKey("volume"));
    EXPECT_FALSE(std::filesystem::exists(file("prefs.json"))) << "reading must not create the file";
}

TEST_F(PrefsTest, ValuesComeBackAfterReload) {
    Prefs::SetInt("graphic", 1);
    Prefs::SetInt("clip", -7);
    Prefs::SetFloat("volume", 0.35f);
    Prefs::SetFloat("missionTimer", 60.0f);
    Prefs::reload();
    EXPECT_EQ(Prefs::GetInt("graphic", 3), 1);
    EXPECT_EQ(Prefs::GetInt("clip"), -7);
    // 0.35f has no exact binary form, so this exact compare shows that the float loses nothing on
    // its way through the JSON text.
    EXPECT_EQ(Prefs::GetFloat("volume", 1.0f), 0.35f);
    EXPECT_EQ(Prefs::GetFloat("missionTimer"), 60.0f);
    EXPECT_EQ(Prefs::snapshot()["graphic"], 1);
}

TEST_F(PrefsTest, AKeyOfTheOtherTypeReadsAsTheDefault) {
    Prefs::SetInt("aim_assist", 1);
    Prefs::SetFloat("volume", 1.0f);
    Prefs::reload();
    // Neither type converts to the other, even when the number would fit. After reload() only the
    // file's text can tell them apart, so 1.0f must be written as a float and not as a bare 1.
    EXPECT_EQ(Prefs::GetFloat("aim_assist", -1.0f), -1.0f);
    EXPECT_EQ(Prefs::GetInt("volume", -1), -1);
    EXPECT_TRUE(Prefs::HasKey("aim_assist"));
    EXPECT_TRUE(Prefs::HasKey("volume"));

    // Setting the other type replaces the key.
    Prefs::SetFloat("aim_assist", 0.5f);
    EXPECT_EQ(Prefs::GetInt("aim_assist", -1), -1);
    EXPECT_EQ(Prefs::GetFloat("aim_assist"), 0.5f);
}

TEST_F(PrefsTest, HandEditedValuesThatDoNotFitReadAsTheDefault) {
    // 5000000000 is past the 32-bit int maximum of 2147483647, and 1e300 is past the largest
    // float, about 3.4e38. The two whole numbers are within a float's range but are stored as
    // integers, so GetFloat gives its default for them too.
    write_bytes(file("prefs.json"),
                R"({"big": 5000000000, "small": -5000000000, "huge": 1e300, "text": "3", "flag": true, "none": null})");
    for (const char* key : {"big", "small", "huge", "text", "flag", "none"}) {
        EXPECT_EQ(Prefs::GetInt(key, 42), 42) << key;
        EXPECT_EQ(Prefs::GetFloat(key, 4.5f), 4.5f) << key;
        EXPECT_TRUE(Prefs::HasKey(key)) << key;
    }
}

TEST_F(PrefsTest, EverySetIsOnDiskWhenItReturns) {
    Prefs::SetInt("GDPR", 1);
    // Parsed straight from the file, so a value held only in memory would fail here.
    EXPECT_EQ(nlohmann::json::parse(read_bytes(file("prefs.json"))), (nlohmann::json{{"GDPR", 1}}));
    Prefs::SetFloat("volume", 0.5f);
    EXPECT_EQ(nlohmann::json::parse(read_bytes(file("prefs.json")))["volume"], 0.5);
    EXPECT_FALSE(std::filesystem::exists(file("prefs.json.tmp")));

    // A second writer's change is seen after reload().
    write_bytes(file("prefs.json"), R"({"GDPR": 0})");
    Prefs::reload();
    EXPECT_EQ(Prefs::GetInt("GDPR", 5), 0);
    // The outside write left "volume" out, so its absence shows that reload() replaces the values
    // in memory and does not merge into them.
    EXPECT_FALSE(Prefs::HasKey("volume"));
}

TEST_F(PrefsTest, DeleteKeyAndDeleteAllReachTheDisk) {
    Prefs::SetInt("data", 1);
    Prefs::SetInt("GDPR", 1);
    Prefs::DeleteKey("data");
    // Deleting an absent key must leave the others alone, as the GDPR check after reload() shows.
    Prefs::DeleteKey("never-set");
    Prefs::reload();
    EXPECT_FALSE(Prefs::HasKey("data"));
    EXPECT_EQ(Prefs::GetInt("GDPR"), 1);
    Prefs::DeleteAll();
    Prefs::reload();
    EXPECT_FALSE(Prefs::HasKey("GDPR"));
    EXPECT_EQ(Prefs::snapshot(), nlohmann::json::object());
}

TEST_F(PrefsTest, DamagedFileReadsAsEmptyAndIsKeptUntilTheFirstSet) {
    // The length is passed because the ninth byte is zero, where a plain C string would end.
    const std::string garbage("\x89PNG\r\n\x1a\n\x00\x01", 10);
    write_bytes(file("prefs.json"), garbage);
    EXPECT_EQ(Prefs::GetInt("graphic", 3), 3);
    EXPECT_EQ(Prefs::GetFloat("volume", 1.0f), 1.0f);
    EXPECT_FALSE(Prefs::HasKey("graphic"));
    // Neither deleting an absent key nor Save() may overwrite the damaged file while no value has
    // been set.
    Prefs::DeleteKey("graphic");
    Prefs::Save();
    EXPECT_EQ(log_count(file("prefs.json").string()), 1u) << "reported once";
    EXPECT_EQ(read_bytes(file("prefs.json")), garbage) << "untouched until a Set";
    EXPECT_FALSE(std::filesystem::exists(file("prefs.json.damaged")));

    // The first set moves the old bytes to prefs.json.damaged and starts a new prefs.json.
    Prefs::SetInt("graphic", 2);
    EXPECT_EQ(read_bytes(file("prefs.json.damaged")), garbage);
    Prefs::reload();
    EXPECT_EQ(Prefs::GetInt("graphic"), 2);
}

TEST_F(PrefsTest, NonFiniteFloatsAreRefused) {
    Prefs::SetFloat("volume", 0.25f);
    for (float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                      -std::numeric_limits<float>::infinity()}) {
        Prefs::SetFloat("volume", bad);
        Prefs::reload();
        // JSON has no number for NaN or infinity, so a refused set must leave the earlier 0.25 in
        // place, on disk as well as in memory.
        EXPECT_EQ(Prefs::GetFloat("volume", 1.0f), 0.25f) << bad;
    }
    EXPECT_TRUE(logged("\"volume\""));
}

TEST_F(PrefsTest, SaveWritesWhatAFailedSetCouldNot) {
    write_bytes(file("blocker"), "x");
    engine::DataDir::set(root / "blocker" / "data");
    Prefs::SetInt("graphic", 0);
    EXPECT_TRUE(logged("Prefs: cannot create"));
    EXPECT_EQ(Prefs::GetInt("graphic", 3), 0) << "the session keeps the value";

    std::filesystem::remove(file("blocker"));
    // With the blocker gone the folder can be made, so Save() alone writes the 0 left over from
    // the failed set.
    Prefs::Save();
    EXPECT_EQ(nlohmann::json::parse(read_bytes(root / "blocker" / "data" / "prefs.json")),
              (nlohmann::json{{"graphic", 0}}));
}

} // namespace

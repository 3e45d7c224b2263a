/*
 * Exercises the store that keeps values of several types under string keys in save.json, including
 * damaged files and failed writes. Many tests save, call reload() to drop the copy in memory, and
 * load again. Others write the file's bytes themselves and call reload() to have them read. Load
 * returns false and leaves its argument untouched when the key is absent or its value does not
 * fit. The fixture gives each test a fresh folder and a mark in the log, so leftovers from other
 * tests do not count.
 */
#include "engine/storage/SaveFile.h"

#include "tests/engine/storage/TempDataDir.h"

#include <climits>
#include <vector>

namespace {

struct Item {
    std::string name;
    int count = 0;
    bool purchased = false;
    // Compares all three fields; the EXPECT_EQ checks on lists of items need it.
    bool operator==(const Item&) const = default;
};
void to_json(nlohmann::json& j, const Item& i) {
    j = {{"name", i.name}, {"count", i.count}, {"purchased", i.purchased}};
}
// at() throws when a field is missing, so a partial item cannot pass as a loaded one.
// RecordWithAMissingFieldDoesNotLoad relies on this.
void from_json(const nlohmann::json& j, Item& i) {
    j.at("name").get_to(i.name);
    j.at("count").get_to(i.count);
    j.at("purchased").get_to(i.purchased);
}

using engine::SaveFile;
using SaveFileTest = TempDataDir;

// The placeholder must differ from the value, or a Load that returns true without writing anything
// would pass.
template <class T>
void expect_round_trip(const char* key, const T& value, const T& placeholder) {
    SaveFile::Save(key, value);
    SaveFile::reload();
    T loaded = placeholder;
    EXPECT_TRUE(SaveFile::Load(key, loaded)) << key;
    EXPECT_EQ(loaded, value) << key;
}

TEST_F(SaveFileTest, ValuesComeBackAsSaved) {
    expect_round_trip("money", 12345, 0);
    expect_round_trip("negative", INT_MIN, 0);
    expect_round_trip("ratio", 0.1f, 0.0f);
    expect_round_trip("name", std::string("Ünïcode \"quoted\"\n"), std::string());
    expect_round_trip("weapons", std::vector<Item>{{"Pistol", 30, true}, {"RPG", 0, false}}, std::vector<Item>{});
    // Loading an empty list must clear what the variable already holds, so the placeholder has an
    // item in it.
    expect_round_trip("empty", std::vector<Item>{}, std::vector<Item>{{"x", 1, true}});
}

TEST_F(SaveFileTest, SavingAKeyReplacesItAndKeepsTheOthers) {
    SaveFile::Save("money", 10);
    SaveFile::Save("completedMission", 3);
    // A key is not tied to its first type: the string takes the place of the number.
    SaveFile::Save("money", std::string("now a string"));
    SaveFile::reload();
    int mission = 0;
    std::string money;
    EXPECT_TRUE(SaveFile::Load("completedMission", mission));
    EXPECT_EQ(mission, 3);
    EXPECT_TRUE(SaveFile::Load("money", money));
    EXPECT_EQ(money, "now a string");
}

TEST_F(SaveFileTest, AbsentKeyLeavesTheValueAlone) {
    int money = 77;
    EXPECT_FALSE(SaveFile::KeyExists("money"));
    EXPECT_FALSE(SaveFile::Load("money", money));
    EXPECT_EQ(money, 77);
    EXPECT_FALSE(std::filesystem::exists(file("save.json"))) << "reading must not create the file";
}

TEST_F(SaveFileTest, MistypedValueIsLoggedAndLeavesTheValueAlone) {
    // Stored JSON that must not load as an int.
    for (const char* stored : {R"("500")", "3.7", "true", "5000000000", "-5000000000", "null", "[1]", R"({"a":1})"}) {
        // For 3.7 the file becomes {"money":3.7}. The JSON library's plain conversion to int would
        // cut that to 3 and take true as 1, so Load has to be stricter than the library.
        write_bytes(file("save.json"), std::string(R"({"money":)") + stored + "}");
        SaveFile::reload();
        // Only lines logged from here on count for this stored value.
        size_t from = engine::Log::lines().size();
        int money = 77;
        // KeyExists looks at presence alone, so even null and values of the wrong type count.
        EXPECT_TRUE(SaveFile::KeyExists("money")) << stored;
        EXPECT_FALSE(SaveFile::Load("money", money)) << stored;
        EXPECT_EQ(money, 77) << stored;
        EXPECT_TRUE(engine::Log::contains("\"money\"", from)) << stored;
        EXPECT_EQ(engine::Log::lines().back().level, engine::LogLevel::Error) << stored;
    }
}

TEST_F(SaveFileTest, RecordWithAMissingFieldDoesNotLoad) {
    write_bytes(file("save.json"), R"({"misc":[{"name":"Medkit","count":2,"purchased":true},{"name":"Armor"}]})");
    std::vector<Item> misc{{"kept", 1, false}};
    EXPECT_FALSE(SaveFile::Load("misc", misc));
    // The first stored record is complete, but the list loads as a whole or not at all: Medkit
    // must not appear here on its own.
    EXPECT_EQ(misc, (std::vector<Item>{{"kept", 1, false}}));
    EXPECT_TRUE(logged("\"misc\""));
}

// An object holding an object ... `depth` levels deep, valid JSON.
std::string nested(int depth) {
    std::string s;
    // nested(2) gives {"a":{"a":1}}.
    for (int i = 0; i < depth; ++i) s += "{\"a\":";
    s += "1";
    s += std::string(size_t(depth), '}');
    return s;
}

TEST_F(SaveFileTest, DamagedFileIsSurvivedReportedAndKept) {
    // Garbage bytes, valid JSON that is not an object, an empty file, and objects nested past what any record
    // needs (written back, they would recurse past the stack).
    for (const std::string& bytes : {std::string("\x00\xff\x13garbage{", 10), std::string("[1,2,3]"), std::string(),
                                     nested(300), nested(100000)}) {
        // The previous pass left its copy here, which would break the check below that reading
        // alone makes none.
        std::filesystem::remove(file("save.json.damaged"));
        write_bytes(file("save.json"), bytes);
        SaveFile::reload();
        size_t from = engine::Log::lines().size();

        int money = 5;
        EXPECT_FALSE(SaveFile::KeyExists("money"));
        EXPECT_FALSE(SaveFile::Load("money", money));
        EXPECT_EQ(SaveFile::snapshot(), nlohmann::json::object());
        EXPECT_EQ(money, 5);
        // The message must name the file's full path, so that a player or maintainer can find it.
        EXPECT_TRUE(engine::Log::contains(file("save.json").string(), from));
        EXPECT_FALSE(std::filesystem::exists(file("save.json.damaged"))) << "only a save moves it aside";
        EXPECT_EQ(read_bytes(file("save.json")), bytes);

        // The first save moves the unreadable bytes aside and starts a fresh save.json, which is
        // why money loads after reload() below.
        SaveFile::Save("money", 9);
        EXPECT_EQ(read_bytes(file("save.json.damaged")), bytes);
        SaveFile::reload();
        EXPECT_TRUE(SaveFile::Load("money", money));
        EXPECT_EQ(money, 9);
    }
}

TEST_F(SaveFileTest, DamagedFileIsReportedOncePerRead) {
    write_bytes(file("save.json"), "not json");
    int money = 0;
    // Five loads with no reload() between them must give one message, or frequent reads would fill
    // the log.
    for (int i = 0; i < 5; ++i) SaveFile::Load("money", money);
    EXPECT_EQ(log_count(file("save.json").string()), 1u);
    SaveFile::Save("a", 1);
    // The first save has left a valid file, so this one has nothing to move aside.
    SaveFile::Save("b", 2);
    EXPECT_EQ(read_bytes(file("save.json.damaged")), "not json") << "the second save must not replace the kept copy";
}

TEST_F(SaveFileTest, DeleteFileRemovesEverything) {
    SaveFile::Save("money", 10);
    ASSERT_TRUE(std::filesystem::exists(file("save.json")));
    SaveFile::DeleteFile();
    EXPECT_FALSE(std::filesystem::exists(file("save.json")));
    int money = 1;
    // Runs before reload(), so DeleteFile() must also have cleared the values in memory.
    EXPECT_FALSE(SaveFile::Load("money", money));
    SaveFile::reload();
    EXPECT_FALSE(SaveFile::KeyExists("money"));
    SaveFile::DeleteFile(); // again, with nothing there
    // Deleting a file that is not there is no error, so nothing may be logged.
    EXPECT_EQ(log_count("SaveFile"), 0u);
}

TEST_F(SaveFileTest, SaveIsOnDiskWhenItReturns) {
    SaveFile::Save("money", 250);
    // What another process would read right now.
    auto on_disk = nlohmann::json::parse(read_bytes(file("save.json")));
    EXPECT_EQ(on_disk, (nlohmann::json{{"money", 250}}));
    // The temporary file must be gone by the time Save() returns.
    EXPECT_FALSE(std::filesystem::exists(file("save.json.tmp")));

    // Someone else writes the file; reload() sees it.
    write_bytes(file("save.json"), R"({"money": 999})");
    SaveFile::reload();
    int money = 0;
    EXPECT_TRUE(SaveFile::Load("money", money));
    EXPECT_EQ(money, 999);
}

TEST_F(SaveFileTest, ChangingTheDataDirReadsTheOtherFile) {
    SaveFile::Save("money", 1);
    auto other = root / "other";
    std::filesystem::create_directories(other);
    write_bytes(other / "save.json", R"({"money": 2})");
    int money = 0;
    // No reload() follows: changing the folder is enough to make the next Load read the file
    // there. Going back to root below works the same way.
    engine::DataDir::set(other);
    EXPECT_TRUE(SaveFile::Load("money", money));
    EXPECT_EQ(money, 2);
    engine::DataDir::set(root);
    EXPECT_TRUE(SaveFile::Load("money", money));
    EXPECT_EQ(money, 1);
}

TEST_F(SaveFileTest, FailedWriteIsLoggedAndTheSessionKeepsTheValue) {
    // The data dir sits under a plain file, so nothing can be created there.
    write_bytes(file("blocker"), "x");
    engine::DataDir::set(root / "blocker" / "data");
    SaveFile::Save("money", 40);
    EXPECT_TRUE(logged("SaveFile: cannot create"));
    int money = 0;
    // Loaded without reload(), so the value comes from memory; nothing reached the disk.
    EXPECT_TRUE(SaveFile::Load("money", money));
    EXPECT_EQ(money, 40);
}

TEST_F(SaveFileTest, NestingWithinTheLimitIsKept) {
    // The damaged-file test rejects 300 levels and this one accepts 200, so the limit lies
    // somewhere between them.
    write_bytes(file("save.json"), nested(200));
    SaveFile::reload();
    EXPECT_TRUE(SaveFile::KeyExists("a"));
    SaveFile::Save("money", 3);
    // A save moves a damaged file aside, so the missing copy shows that the nested one was
    // accepted.
    EXPECT_FALSE(std::filesystem::exists(file("save.json.damaged")));
}

TEST_F(SaveFileTest, AFailedWriteReachesStandardErrorWithTheLogOff) {
    write_bytes(file("blocker"), "x");
    engine::DataDir::set(root / "blocker" / "data");
    // A failed save loses data, so its message must get out even when logging is off.
    engine::Log::set_enabled(false);
    testing::internal::CaptureStderr();
    SaveFile::Save("money", 40);
    std::string err = testing::internal::GetCapturedStderr();
    // The switch is shared by the whole process, so it goes back on before the check; other tests
    // look for their messages in the log.
    engine::Log::set_enabled(true);
    EXPECT_NE(err.find("SaveFile: cannot create"), std::string::npos) << err;
}

TEST_F(SaveFileTest, InvalidUtf8IsStoredMended) {
    SaveFile::Save("name", std::string("bad \xff byte"));
    EXPECT_TRUE(logged("invalid UTF-8"));
    SaveFile::reload();
    std::string name;
    EXPECT_TRUE(SaveFile::Load("name", name));
    // The byte 0xFF cannot occur in UTF-8, and JSON text has to be UTF-8. It is replaced by
    // U+FFFD, whose bytes are EF BF BD, and the rest of the string is kept.
    EXPECT_EQ(name, "bad \xEF\xBF\xBD byte");
}

} // namespace

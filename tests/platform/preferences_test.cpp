// Preferences: defaults, types, the file format, atomic saves and unreadable files.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/log.h"
#include "platform/preferences.h"
#include "support/harness.h"

namespace survexa {
namespace {

using testing::readFile;
using testing::TempDir;
using testing::writeFile;

// A key holds one value of one type. While it holds "yes", getInt() returns its default 7;
// setInt() then replaces the text, so getString() falls back to "none".
TEST(Preferences, AbsentKeysAndOtherTypesReadAsTheDefault) {
    Preferences prefs;
    EXPECT_EQ(prefs.getInt("FIRSTTIMEOPENING", 1), 1);
    EXPECT_EQ(prefs.getString("RATEUS"), "");
    prefs.setString("IsFirst", "yes");
    EXPECT_EQ(prefs.getInt("IsFirst", 7), 7);
    prefs.setInt("IsFirst", 1);
    EXPECT_EQ(prefs.getInt("IsFirst"), 1);
    EXPECT_EQ(prefs.getString("IsFirst", "none"), "none");
}

TEST(Preferences, SaveWritesOneJsonObjectAndLoadReadsItBack) {
    TempDir dir;
    // The folder "sub" does not exist yet, so save() has to create it. Loading the absent file
    // first also tells the object where to save.
    std::string path = dir.file("sub/preferences.json");
    Preferences prefs;
    prefs.load(path);
    prefs.setInt("IsFirst", 1);
    prefs.setString("GoldAL", "ACTIVE");
    ASSERT_TRUE(prefs.save());
    EXPECT_FALSE(prefs.dirty());
    auto j = nlohmann::json::parse(readFile(path));
    // Comparing the whole object, not single keys, would also reveal an extra entry.
    EXPECT_EQ(j, nlohmann::json({{"IsFirst", 1}, {"GoldAL", "ACTIVE"}}));
    // No temporary file is left beside it.
    int files = 0;
    for (auto& e : std::filesystem::directory_iterator(dir.file("sub"))) files += e.is_regular_file();
    EXPECT_EQ(files, 1);

    Preferences again;
    again.load(path);
    EXPECT_EQ(again.getInt("IsFirst"), 1);
    EXPECT_EQ(again.getString("GoldAL"), "ACTIVE");
}

TEST(Preferences, UnreadableFilesAreMovedAsideWithOneWarning) {
    // Valid JSON is not enough: the top level must be an object, and a fraction or a list as a
    // value makes the file unreadable too.
    const char* cases[] = {"garbage{", "", "[1, 2]", "{\"IsFirst\": 1.5}", "{\"IsFirst\": [1]}", "{\"a\": 1"};
    for (const char* text : cases) {
        TempDir dir;
        std::string path = dir.file("preferences.json");
        writeFile(path, text);
        Log log;
        int warnings = 0;
        log.addSink([&](LogLevel level, std::string_view) { warnings += level == LogLevel::Warning; });
        Preferences prefs(&log);
        prefs.load(path);
        EXPECT_TRUE(prefs.values().empty()) << text;
        EXPECT_EQ(warnings, 1) << text;
        EXPECT_FALSE(std::filesystem::exists(path)) << text;
        int aside = 0;
        // The moved file must still hold the original text, so that nothing the user had is lost.
        // Only the start of its name is fixed.
        for (auto& e : std::filesystem::directory_iterator(dir.path()))
            if (e.path().filename().string().rfind("preferences.json.unreadable-", 0) == 0 &&
                readFile(e.path().string()) == text)
                ++aside;
        EXPECT_EQ(aside, 1) << text;
    }
}

TEST(Preferences, AFailedSaveKeepsTheValuesAndWarns) {
    TempDir dir;
    std::string path = dir.file("preferences.json");
    std::filesystem::create_directory(path);  // a folder where the file should be
    Log log;
    int warnings = 0;
    log.addSink([&](LogLevel level, std::string_view) { warnings += level == LogLevel::Warning; });
    Preferences prefs(&log);
    prefs.load(path);
    // Loading from a folder may warn by itself, so the count restarts to cover the save alone.
    warnings = 0;
    prefs.setInt("IsFirst", 1);
    EXPECT_FALSE(prefs.save());
    EXPECT_EQ(warnings, 1);
    EXPECT_TRUE(prefs.dirty());
    EXPECT_EQ(prefs.getInt("IsFirst"), 1);
    // Once the folder is out of the way, the same object can save the values it kept, without
    // their being set again.
    std::filesystem::remove(path);
    EXPECT_TRUE(prefs.save());
    EXPECT_EQ(nlohmann::json::parse(readFile(path)), nlohmann::json({{"IsFirst", 1}}));
}

}  // namespace
}  // namespace survexa

/*
 * Checks the lookup of asset files by name below a root folder, and the loading of their bytes,
 * text and JSON. The fixture writes a small tree into a temporary folder, and each of its tests
 * makes its own Resources over that tree and compares answers and log lines. Three outcomes are
 * kept apart: a found file is returned, a missing one is a silent nullopt, and a name of a
 * forbidden form is a nullopt with a warning. Log captures are opened just before the calls whose
 * lines are counted, so their place in a test matters.
 */
#include "platform/resources/resources.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/log/platform_log.h"
#include "support/temp_folder.h"

namespace mivo {
namespace {

namespace fs = std::filesystem;

// Missing folders are made on the way. Binary mode keeps the bytes exactly as given, and the
// stream closes on return, so the file is complete before anything reads it.
void WriteFile(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

// A small asset tree in a temporary folder, with a file just outside it that no
// name may reach.
class ResourcesTest : public testing::Test {
protected:
    ResourcesTest() {
        WriteFile(m_base / "outside.txt", "secret");
        WriteFile(m_root / "Midi/song_01.mid", "MThd song 1");
        WriteFile(m_root / "Midi/song_02.bytes", "MThd song 2");
        WriteFile(m_root / "Json/SongData_Config.json", R"({"songs": [{"title": "Intro"}]})");
        WriteFile(m_root / "Json/Broken.json", R"({"songs": [)");
        // The three bytes before the brace are a UTF-8 byte order mark, which the loaders have to
        // drop.
        WriteFile(m_root / "Json/WithBom.json", "\xEF\xBB\xBF{\"ok\": true}");
        WriteFile(m_root / "Audio/tap.ogg", "OggS tap");
        WriteFile(m_root / "Deep/a/b/c/leaf.txt", "leaf");
        WriteFile(m_root / "Data/archive.tar.gz", "tgz");
        WriteFile(m_root / "Data/LICENSE", "license");
        // An empty file whose name starts with a dot: it must be found, and must load as no bytes
        // rather than as a missing file.
        WriteFile(m_root / "Data/.gitkeep", "");
    }

    // These three are initialised in the order they are declared, before the constructor's body
    // writes the files. Each path is built from the member above it, so the order must stay.
    test_support::TempFolder m_folder;
    fs::path m_base = m_folder.Path();
    fs::path m_root = m_base / "assets";
};

// Each name goes through Exists, PathOf and LoadBytes, which must agree on the same file.
TEST_F(ResourcesTest, FindsFilesByNameWithOrWithoutExtension) {
    const Resources resources(m_root.string());
    EXPECT_EQ(resources.Root(), m_root.string());
    struct Case {
        const char* name;
        const char* file;
        const char* content;
    };
    const Case cases[] = {
        {"Midi/song_01", "Midi/song_01.mid", "MThd song 1"},
        {"Midi/song_02", "Midi/song_02.bytes", "MThd song 2"},
        {"Midi/song_01.mid", "Midi/song_01.mid", "MThd song 1"},
        {"Json/SongData_Config", "Json/SongData_Config.json", R"({"songs": [{"title": "Intro"}]})"},
        {"Audio/tap.ogg", "Audio/tap.ogg", "OggS tap"},
        {"Deep/a/b/c/leaf", "Deep/a/b/c/leaf.txt", "leaf"},
        {"Data/archive.tar", "Data/archive.tar.gz", "tgz"},  // only the last extension drops
        {"Data/LICENSE", "Data/LICENSE", "license"},
        {"Data/.gitkeep", "Data/.gitkeep", ""},
    };
    ScopedLogCapture log;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(resources.Exists(c.name));
        EXPECT_EQ(resources.PathOf(c.name), (m_root / c.file).string());
        EXPECT_EQ(resources.LoadBytes(c.name), Bytes(c.content));
    }
    // Successful lookups leave no log line, neither for full names nor for those without an
    // extension.
    EXPECT_TRUE(log.Entries().empty());
}

// "cat.png" sorts before "cat.svg", so the bare name means the PNG on any file system, while the
// full name still reaches the SVG. The capture is opened before Resources is made, so a notice
// logged at either point is counted, and there must be exactly one.
TEST_F(ResourcesTest, SharedStemPicksTheFirstFileNameInSortedOrder) {
    // Written in reverse order so directory order and sorted order likely differ.
    WriteFile(m_root / "Art/cat.svg", "<svg/>");
    WriteFile(m_root / "Art/cat.png", "PNG cat");
    ScopedLogCapture log;
    const Resources resources(m_root.string());
    EXPECT_EQ(resources.LoadText("Art/cat"), "PNG cat");
    EXPECT_EQ(resources.LoadText("Art/cat.svg"), "<svg/>");
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].severity, LogSeverity::Info);
    EXPECT_NE(log.Entries()[0].message.find("'Art/cat'"), std::string::npos) << log.Entries()[0].message;
}

// The form of the name decides, not where it would lead: "Midi/../Json/SongData_Config" would end
// inside the root and insideAbsolute names a real asset, yet both are refused. The last case
// passes its length of 17, because otherwise the string would end at the zero byte and become the
// valid name "Midi/song_01".
TEST_F(ResourcesTest, NamesThatCouldLeaveTheRootAreRefusedWithAWarning) {
    const Resources resources(m_root.string());
    const std::string insideAbsolute = (m_root / "Midi/song_01.mid").string();
    const std::string cases[] = {
        "../outside",
        "../outside.txt",
        "Midi/../../outside",
        "Midi/../Json/SongData_Config",
        "./Midi/song_01",
        insideAbsolute,
        "/etc/passwd",
        "C:/Midi/song_01",
        "Midi\\song_01",
        "Midi//song_01",
        "Midi/",
        "",
        std::string("Midi/song_01\0.mid", 17),
    };
    for (const std::string& name : cases) {
        SCOPED_TRACE("name '" + name + "'");
        ScopedLogCapture log;
        EXPECT_EQ(resources.LoadBytes(name), std::nullopt);
        EXPECT_FALSE(resources.Exists(name));
        EXPECT_EQ(resources.PathOf(name), std::nullopt);
        ASSERT_EQ(log.Entries().size(), 3u);  // one per call
        EXPECT_EQ(log.Entries()[0].severity, LogSeverity::Warning);
        // The name is compared only up to a zero byte. Without one, find gives npos and substr
        // keeps the whole name.
        const std::string shown = name.substr(0, name.find('\0'));
        EXPECT_NE(log.Entries()[0].message.find("'" + shown), std::string::npos) << log.Entries()[0].message;
    }
}

// The names cover an unknown file, two folders, a wrong letter case and a wrong extension. Case
// counts whatever the host's file system does. Nothing is logged, so a caller may probe for
// optional files without filling the log.
TEST_F(ResourcesTest, MissingResourceAnswersNulloptWithoutALogLine) {
    const Resources resources(m_root.string());
    ScopedLogCapture log;
    for (const char* name : {"Midi/song_99", "Midi", "midi/song_01", "Midi/song_01.wav", "Deep/a/b"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(resources.Exists(name));
        EXPECT_EQ(resources.LoadBytes(name), std::nullopt);
        EXPECT_EQ(resources.LoadText(name), std::nullopt);
        EXPECT_EQ(resources.LoadJson(name), std::nullopt);
    }
    EXPECT_TRUE(log.Entries().empty());
}

// The byte order mark is dropped for text as well as for JSON, as the LoadText check shows.
TEST_F(ResourcesTest, JsonLoadsAndAParseErrorIsLoggedOnceWithTheName) {
    const Resources resources(m_root.string());
    const std::optional<nlohmann::json> config = resources.LoadJson("Json/SongData_Config");
    ASSERT_TRUE(config);
    EXPECT_EQ((*config)["songs"][0]["title"], "Intro");
    const std::optional<nlohmann::json> withBom = resources.LoadJson("Json/WithBom");
    ASSERT_TRUE(withBom);
    EXPECT_EQ((*withBom)["ok"], true);
    EXPECT_EQ(resources.LoadText("Json/WithBom"), "{\"ok\": true}");

    // Opened only now, so the one line counted belongs to the broken file.
    ScopedLogCapture log;
    EXPECT_EQ(resources.LoadJson("Json/Broken"), std::nullopt);
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].severity, LogSeverity::Error);
    EXPECT_NE(log.Entries()[0].message.find("'Json/Broken'"), std::string::npos) << log.Entries()[0].message;
    EXPECT_NE(log.Entries()[0].message.find("parse error"), std::string::npos) << log.Entries()[0].message;
}

// Every way a text can fail to become JSON ends in one Error line that says
// where and why, never in an exception (a number beyond a double used to abort).
TEST(ResourcesJson, EveryParserFailureIsOneLineWithPositionAndReason) {
    // where and reason are searched for inside the logged line, so the wording around them may
    // change.
    struct Case {
        std::string text;
        const char* where;
        const char* reason;
    };
    // A whole number of 400 digits is beyond a double just as 1e400 is, and it reaches that limit
    // without an exponent.
    const std::string digits400(400, '9');
    // For an overflow the column is where the number starts: in the second case the minus sign is
    // character 11. For a syntax error it is where reading had to stop: in the "tru" case that is
    // the closing brace, character 10, and for an unfinished text it is the end.
    const Case cases[] = {
        {"{\n  \"baseOffset\": 1e400\n}", "line 2, column 17", "number overflow"},
        {"{\"index\": -1e400}", "line 1, column 11", "number overflow"},
        {"[" + digits400 + "]", "line 1, column 2", "number overflow"},
        {"{\"songList\": [\n", "line 2, column 1", "parse error"},
        {"{\"a\": tru}", "line 1, column 10", "parse error"},
        {"", "line 1, column 1", "parse error"},
        {"{\"a\": \"\\ud800\"}", "line 1, column 14", "surrogate"},
    };
    for (const Case& c : cases) {
        // Cutting the text keeps the 400 digits out of a failure message.
        SCOPED_TRACE(c.text.substr(0, 40));
        ScopedLogCapture log;
        EXPECT_EQ(Resources::ParseJson(c.text, "themes.json"), std::nullopt);
        ASSERT_EQ(log.Entries().size(), 1u);
        EXPECT_EQ(log.Entries()[0].severity, LogSeverity::Error);
        const std::string& line = log.Entries()[0].message;
        EXPECT_NE(line.find("'themes.json'"), std::string::npos) << line;
        EXPECT_NE(line.find(c.where), std::string::npos) << line;
        EXPECT_NE(line.find(c.reason), std::string::npos) << line;
    }
    // A large number that still fits a double must pass without a log line, so the overflow check
    // does not refuse too much.
    ScopedLogCapture log;
    EXPECT_EQ(Resources::ParseJson("{\"big\": 1e300}", "ok")->at("big"), 1e300);
    EXPECT_TRUE(log.Entries().empty());
}

// The capture comes first because the error is logged while Resources is being made. The object
// stays usable afterwards and simply holds no files.
TEST_F(ResourcesTest, MissingRootLogsOneErrorAndFindsNothing) {
    ScopedLogCapture log;
    const Resources resources((m_base / "no_such_folder").string());
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].severity, LogSeverity::Error);
    EXPECT_NE(log.Entries()[0].message.find("no_such_folder"), std::string::npos);
    EXPECT_EQ(resources.FileCount(), 0u);
    EXPECT_FALSE(resources.Exists("Midi/song_01"));
}

// The working folder is put back before the checks, so they pass only if the root was resolved
// when Resources was made. The leading "./" and the trailing slash must be gone as well.
TEST_F(ResourcesTest, RelativeRootIsMadeAbsolute) {
    const fs::path previous = fs::current_path();
    fs::current_path(m_base);
    const Resources resources("./assets/");
    fs::current_path(previous);
    EXPECT_EQ(resources.Root(), m_root.string());
    EXPECT_EQ(resources.PathOf("Audio/tap.ogg"), (m_root / "Audio/tap.ogg").string());
}

// ReadFile takes a plain path and is not held to the root: it reads the outside.txt that no
// resource name may reach. A missing file and a folder both give nullopt without a log line.
TEST_F(ResourcesTest, ReadFileReadsAbsolutePathsAndAnswersNulloptSilentlyOtherwise) {
    ScopedLogCapture log;
    EXPECT_EQ(Resources::ReadFile((m_base / "outside.txt").string()), Bytes("secret"));
    EXPECT_EQ(Resources::ReadFile((m_base / "missing.txt").string()), std::nullopt);
    EXPECT_EQ(Resources::ReadFile(m_root.string()), std::nullopt);  // a folder
    EXPECT_TRUE(log.Entries().empty());
}

// The text alone decides, so "C:/Songs" is absolute on every host. A drive needs a letter, which
// rules out "1:/x", and a slash or backslash after the colon, which rules out "C:relative".
TEST(ResourcesPaths, IsAbsolutePathRecognisesBothHostStyles) {
    struct Case {
        const char* path;
        bool absolute;
    };
    const Case cases[] = {
        {"/data/song.mid", true}, {"\\\\server\\share", true}, {"C:/Songs", true},
        {"d:\\Songs", true},      {"Midi/song_01", false},     {"song.mid", false},
        {"", false},              {"1:/x", false},             {"C:relative", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Resources::IsAbsolutePath(c.path), c.absolute) << c.path;
    }
}

// Uses the real asset folder instead of the temporary tree, so it fails if the build has not put
// the font there.
TEST(ResourcesBuildAssets, TheBuildsAssetFolderIsIndexed) {
    const Resources resources(MIVO_TEST_ASSET_DIR);
    // The build copies the UI fonts into the asset folder.
    const std::optional<std::string> font = resources.PathOf("fonts/DejaVuSans");
    ASSERT_TRUE(font);
    EXPECT_EQ(*font, resources.Root() + "/fonts/DejaVuSans.ttf");
}

}  // namespace
}  // namespace mivo

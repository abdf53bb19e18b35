/*
 * Checks how the program finds its content folder: one named by option or environment is taken or
 * refused outright, and otherwise a list of places worked out from the program's own path is
 * searched for a build.json. Most tests lay out small trees in a temporary folder and pass a
 * ContentSearch straight to LocateContent. The last two go further, running the real install step
 * and then the built program as a child process. They share one fixture, which makes a fresh
 * folder for each test and removes it afterwards.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/app/ChildProcess.h"
#include "platform/app/HostOptions.h"

using namespace kestrova;

namespace {

namespace fs = std::filesystem;

// A folder of the test's own under the system's temporary folder, far from the repository.
class TempFolder : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "kestrova-content-XXXXXX").string();
        // mkdtemp writes the unique name over the X's in place, so the pattern has to be a
        // modifiable string.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        // The temporary folder may be reached through a symbolic link; resolving it here lets
        // expected paths be compared as plain text with those the program reports.
        dir = fs::canonical(pattern);
    }
    void TearDown() override { fs::remove_all(dir); }

    // Makes the least that counts as content, a folder with a build.json in it, and returns its
    // full path, ready to be put in a search field.
    fs::path MakeContent(const fs::path& folder) const {
        fs::create_directories(dir / folder);
        std::ofstream(dir / folder / "build.json") << "{\"scenes\": []}\n";
        return dir / folder;
    }
    // A program in the layout of a build tree inside a checkout, and of an installed prefix.
    ContentSearch Search() const {
        ContentSearch search;
        search.executable = dir / "repo/build/release/src/kestrova";
        // Taken from the program's folder: for opt/bin/kestrova it leads to
        // opt/share/kestrova/content.
        search.installedFromProgram = "../share/kestrova/content";
        search.installed = dir / "usr/share/kestrova/content";
        return search;
    }

    fs::path dir;
};

using ContentLocation = TempFolder;

TEST_F(ContentLocation, TakesTheFirstPlaceThatHoldsTheBuildList) {
    struct Case {
        const char* name;
        std::vector<const char*> present;  // content folders that exist, under the test folder
        const char* program;               // where the program is, under the test folder
        const char* expected;
    };
    // In the first case the program lies in repo/build/release/src and the content is found three
    // folders further up, in repo. The second adds a folder right beside the program, which wins.
    // The third and fourth share a program path and differ only in whether its own prefix holds
    // content; without it, the fixed installed folder is used.
    const Case cases[] = {
        {"the checkout above the build tree",
         {"repo/content", "usr/share/kestrova/content"},
         "repo/build/release/src/kestrova",
         "repo/content"},
        {"beside the program first",
         {"repo/build/release/src/content", "repo/content"},
         "repo/build/release/src/kestrova",
         "repo/build/release/src/content"},
        {"installed under the program's own prefix",
         {"opt/share/kestrova/content", "usr/share/kestrova/content"},
         "opt/bin/kestrova",
         "opt/share/kestrova/content"},
        {"the data folder the build installs to",
         {"usr/share/kestrova/content"},
         "opt/bin/kestrova",
         "usr/share/kestrova/content"},
        {"a folder named content without a build list is passed by",
         {"usr/share/kestrova/content"},
         "repo/build/release/src/kestrova",
         "usr/share/kestrova/content"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the previous case's tree, the test folder included; the next line creates it
        // again.
        fs::remove_all(dir);
        fs::create_directories(dir / "repo/content");  // no build.json: not content
        // Where a case lists repo/content, this adds the build list to the bare folder made above.
        // In the other cases that folder stays bare and must not be chosen.
        for (const char* folder : c.present) {
            MakeContent(folder);
        }
        ContentSearch search = Search();
        search.executable = dir / c.program;
        fs::path found;
        std::string error;
        ASSERT_TRUE(LocateContent(search, found, error)) << error;
        EXPECT_EQ(found, dir / c.expected);
    }
}

TEST_F(ContentLocation, AFolderNamedByThePlayerIsUsedOrRefusedNeverReplaced) {
    fs::path found;
    std::string error;
    ContentSearch search = Search();
    MakeContent("repo/content");
    search.environment = MakeContent("fromEnvironment");
    ASSERT_TRUE(LocateContent(search, found, error)) << error;
    EXPECT_EQ(found, dir / "fromEnvironment") << "the environment comes before the search";

    search.given = MakeContent("given");
    ASSERT_TRUE(LocateContent(search, found, error)) << error;
    EXPECT_EQ(found, dir / "given") << "--content comes before the environment";

    // Pointers to members let one loop body spoil either field, each paired with the name its
    // error must mention.
    const std::pair<fs::path ContentSearch::*, const char*> named[] = {
        {&ContentSearch::given, "--content"}, {&ContentSearch::environment, "KESTROVA_CONTENT"}};
    for (const auto& [field, from] : named) {
        SCOPED_TRACE(from);
        ContentSearch wrong = search;
        // The option comes before the environment, so it is emptied first or the environment's row
        // would never be reached. The option's row fills it again on the next line.
        wrong.given.clear();
        // Nothing creates this folder. Good content still exists in repo/content, and for the
        // option's row in the environment's folder too, so a refusal proves that the search does
        // not move on to another place.
        wrong.*field = dir / "empty";
        EXPECT_FALSE(LocateContent(wrong, found, error));
        EXPECT_NE(error.find((dir / "empty").string()), std::string::npos) << error;
        EXPECT_NE(error.find(from), std::string::npos) << error;
        EXPECT_NE(error.find("build.json"), std::string::npos) << error;
    }
}

TEST_F(ContentLocation, NoContentAnywhereListsEveryPlaceLookedIn) {
    ContentSearch search = Search();
    fs::path found;
    std::string error;
    ASSERT_FALSE(LocateContent(search, found, error));
    std::vector<fs::path> places = ContentCandidates(search);
    // Guards the indexing below, which reads the last two places.
    ASSERT_GE(places.size(), 3u);
    EXPECT_EQ(places.front(), dir / "repo/build/release/src/content");
    // The relative installed path applied to the build tree: release/src followed by ../share
    // gives release/share.
    EXPECT_EQ(places[places.size() - 2], dir / "repo/build/release/share/kestrova/content");
    EXPECT_EQ(places.back(), dir / "usr/share/kestrova/content");
    size_t at = 0;
    for (const fs::path& place : places) {
        // The line breaks on both sides make the whole line match, so a place that is merely the
        // start of a longer one is not mistaken for it.
        size_t next = error.find("\n  " + place.string() + "\n", at);
        EXPECT_NE(next, std::string::npos) << place << " in order in:\n" << error;
        // Moves past the leading line break only. The break that ends this place is also the one
        // that begins the next, so it must remain to be found.
        at = next == std::string::npos ? at : next + 1;
    }
    EXPECT_NE(error.find("--content"), std::string::npos);
    EXPECT_NE(error.find("KESTROVA_CONTENT"), std::string::npos);
}

TEST(ContentOption, IsTakenAsGivenAndLeftForTheSearchWhenAbsent) {
    HostConfig config;
    std::string error;
    ASSERT_TRUE(ParseHostOptions({"--headless", "--content", "some/where"}, config, error)) << error;
    EXPECT_EQ(config.contentDir, fs::path("some/where"));
    // Parses into the same config again, so the folder from the first call must not linger.
    ASSERT_TRUE(ParseHostOptions({"--headless"}, config, error)) << error;
    EXPECT_TRUE(config.contentDir.empty()) << "not the working directory's content/ by default";
    EXPECT_FALSE(ParseHostOptions({"--content"}, config, error));
    EXPECT_EQ(error, "--content needs a value");
}

using Program = TempFolder;

// The install rules put the content where the installed program looks for it, whatever the prefix.
TEST_F(Program, InstalledContentLiesWhereTheInstalledProgramLooks) {
    // The single quotes keep paths with spaces whole in the shell. Only standard output is
    // discarded, so the installer's errors still show in the test log.
    std::string command = std::string("'") + KESTROVA_CMAKE + "' --install '" + KESTROVA_BUILD_DIR +
                          "' --component content --prefix '" + (dir / "prefix").string() + "' >/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    ContentSearch search;
    search.executable = dir / "prefix/bin/kestrova";
    search.installedFromProgram = KESTROVA_INSTALLED_CONTENT_FROM_PROGRAM;
    fs::path found;
    std::string error;
    ASSERT_TRUE(LocateContent(search, found, error)) << error;
    EXPECT_EQ(found, dir / "prefix" / KESTROVA_INSTALLED_CONTENT_DIR);
    // Walks the content folder under the test's working directory and asks for each entry in the
    // installed copy. Extra files in that copy would not be noticed.
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator("content")) {
        EXPECT_TRUE(fs::exists(found / fs::relative(entry.path(), "content"))) << entry.path();
    }
}

// The built game, started from a folder that holds no content, finds the repository's.
TEST_F(Program, StartsFromAnyWorkingDirectory) {
    // The stream is a temporary that closes at the end of the statement, so the script is fully
    // written before the child starts. The child runs in this folder and can name the file without
    // a path.
    std::ofstream(dir / "script.txt") << "{\"cmd\":\"step\",\"frames\":2}\n"
                                      << "{\"cmd\":\"get\",\"path\":\"Lamp.name\"}\n"
                                      << "{\"cmd\":\"quit\"}\n";
    test::ChildProcess game(dir, {"--headless", "--data-dir", (dir / "data").string(), "--scene",
                                  "scenes/sandbox.json", "--script", "script.txt"});
    test::ChildProcess::Outcome outcome = game.Wait();
    EXPECT_TRUE(outcome.exited && outcome.code == 0) << outcome.err;
    EXPECT_NE(outcome.out.find("\"frame\":2"), std::string::npos) << outcome.out;
    EXPECT_NE(outcome.out.find("\"Lamp\""), std::string::npos) << outcome.out;

    // The environment names a folder that exists but has no build list. The run must end with code
    // 2 and must not fall back to the repository's content, which the first run has just found.
    test::ChildProcess refused(dir, {"--headless", "--data-dir", (dir / "data").string()},
                               {{"KESTROVA_CONTENT", dir.string()}});
    outcome = refused.Wait();
    EXPECT_TRUE(outcome.exited && outcome.code == 2);
    EXPECT_NE(outcome.err.find(dir.string() + " (from KESTROVA_CONTENT) holds no build.json"),
              std::string::npos)
        << outcome.err;
}

}  // namespace

/*
 * Exercises the saved key-value table against real SQLite files in a temporary folder that each
 * test gets afresh. Values go in through one Prefs object, which is destroyed at the end of its
 * scope, and a second one opened on the same folder must read them back. The two case tables hold
 * the expected contents, and the same check runs on the live and the reopened table. Other tests
 * cover a key changing type, writes reaching the main file while the table stays open, and the
 * choice of data folder from environment variables.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <optional>
#include <thread>

#include "platform/prefs/Prefs.h"
#include "platform/prefs/TempFolder.h"

namespace kestrova {
namespace {

using PrefsValues = testing::TempFolder;

struct IntCase {
    const char* key;
    int value;
};
struct FloatCase {
    const char* key;
    float value;
};

// The row with value 0 matters: GetInt also answers 0 for a key that was never written, so only
// Has can tell the two apart. The two limits catch any narrowing or sign error on the way to the
// file and back.
const IntCase kInts[] = {
    {"para", 100},
    {"bas0", 1},
    {"basFiyat0", 0},
    {"silah23sust", 1},
    {"boncukAdeti", -3},
    {"low", std::numeric_limits<int32_t>::min()},
    {"high", std::numeric_limits<int32_t>::max()},
};
const FloatCase kFloats[] = {
    {"volume", 0.75f},
    {"whole", 1.0f},
    {"negative", -2.5f},
    {"tiny", std::numeric_limits<float>::denorm_min()},
    {"huge", std::numeric_limits<float>::max()},
};
// Neighbours of the keys above that were never written.
const char* const kUnwritten[] = {"bas", "bas00", "bas1", "Para", "silah23", "silah23sus", ""};

// Has is checked beside each getter because a getter answers 0 both for a missing key and for one
// holding the other type. For "para" that means Has is true, GetInt gives 100 and GetFloat gives
// 0.
void ExpectStored(const Prefs& prefs) {
    for (const IntCase& c : kInts) {
        SCOPED_TRACE(c.key);
        EXPECT_TRUE(prefs.Has(c.key));
        EXPECT_EQ(prefs.GetInt(c.key), c.value);
        EXPECT_EQ(prefs.GetFloat(c.key), 0.0f) << "an integer key must not read as a float";
    }
    for (const FloatCase& c : kFloats) {
        SCOPED_TRACE(c.key);
        EXPECT_TRUE(prefs.Has(c.key));
        EXPECT_EQ(prefs.GetFloat(c.key), c.value);
        EXPECT_EQ(prefs.GetInt(c.key), 0) << "a float key must not read as an integer";
    }
    for (const char* key : kUnwritten) {
        SCOPED_TRACE(key);
        EXPECT_FALSE(prefs.Has(key));
        EXPECT_EQ(prefs.GetInt(key), 0);
        EXPECT_EQ(prefs.GetFloat(key), 0.0f);
    }
}

// With or without the checkpoint thread (tools open tables without one): the -wal is folded either way.
TEST_F(PrefsValues, NewTableReadsZeroAndWrittenValuesSurviveReopening) {
    for (bool checkpointThread : {true, false}) {
        SCOPED_TRACE(checkpointThread);
        // The second pass needs a folder of its own, since the first leaves its filled table in
        // Root() and the Entries() check below expects an empty one. Nothing here creates "bare",
        // so Open has to.
        const std::filesystem::path dir = checkpointThread ? Root() : Root() / "bare";
        Log log;
        {
            std::unique_ptr<Prefs> prefs = Prefs::Open(dir, log, checkpointThread);
            ASSERT_FALSE(prefs->InMemory());
            EXPECT_EQ(prefs->FilePath(), dir / "prefs.sqlite");
            EXPECT_TRUE(prefs->Entries().empty());
            // Flipping the lowest bit gives a different value for every row without overflow: 100
            // becomes 101, 0 becomes 1, and the highest int becomes one less.
            for (const IntCase& c : kInts) {
                // A first, different value proves that rewriting a key replaces its row.
                prefs->SetInt(c.key, c.value ^ 1);
                prefs->SetInt(c.key, c.value);
            }
            // Negating gives a different first value only while no row holds zero, because -0.0f
            // compares equal to 0.0f.
            for (const FloatCase& c : kFloats) {
                prefs->SetFloat(c.key, -c.value);
                prefs->SetFloat(c.key, c.value);
            }
            ExpectStored(*prefs);
        }
        // Destroying prefs at the end of the scope closes the table, and by then the write-ahead
        // log must be folded in and gone. Checking after the reopening would prove nothing, as a
        // new connection may create the file again.
        EXPECT_FALSE(std::filesystem::exists(dir / "prefs.sqlite-wal"));
        std::unique_ptr<Prefs> reopened = Prefs::Open(dir, log, checkpointThread);
        ExpectStored(*reopened);
        EXPECT_FALSE(testing::HasLevel(log, "error: "));
        EXPECT_FALSE(testing::HasLevel(log, "warning: "));
    }
}

TEST_F(PrefsValues, KeyTakesTheTypeOfItsLastWriteAndRefusesNonFiniteFloats) {
    Log log;
    {
        std::unique_ptr<Prefs> prefs = Prefs::Open(Root(), log);
        // The type changes in both directions: "mixed" goes from float to int and "back" from int
        // to float. After each change the getter of the former type must answer 0.
        prefs->SetFloat("mixed", 0.5f);
        prefs->SetInt("mixed", 3);
        prefs->SetInt("back", 7);
        prefs->SetFloat("back", 2.0f);
        prefs->SetFloat("volume", 0.25f);
        // NaN and both infinities must be refused, with the reason given to the caller and also
        // logged, and the 0.25 stored before must stay in place.
        for (float bad : {std::nanf(""), std::numeric_limits<float>::infinity(),
                          -std::numeric_limits<float>::infinity()}) {
            std::string error;
            EXPECT_FALSE(prefs->SetFloat("volume", bad, &error)) << bad;
            EXPECT_NE(error.find("not a finite number"), std::string::npos) << error;
        }
        EXPECT_TRUE(testing::HasError(log, "not a finite number"));
        EXPECT_EQ(prefs->GetFloat("volume"), 0.25f);
    }
    std::unique_ptr<Prefs> prefs = Prefs::Open(Root(), log);
    EXPECT_EQ(prefs->GetInt("mixed"), 3);
    EXPECT_EQ(prefs->GetFloat("mixed"), 0.0f);
    EXPECT_EQ(prefs->GetInt("back"), 0);
    EXPECT_EQ(prefs->GetFloat("back"), 2.0f);

    // Five accepted writes leave three rows, because a change of type replaces the row instead of
    // adding one. The rows come back in key order, not in the order written, which was mixed,
    // back, volume.
    std::vector<PrefEntry> entries = prefs->Entries();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].key, "back");
    EXPECT_EQ(entries[0].value, PrefValue(2.0f));
    EXPECT_EQ(entries[1].key, "mixed");
    EXPECT_EQ(entries[1].value, PrefValue(int32_t{3}));
    EXPECT_EQ(entries[2].key, "volume");
    EXPECT_EQ(entries[2].value, PrefValue(0.25f));
}

// Checkpoints run on their own thread; one that never folds the -wal leaves the file at its first size
// until the game quits, and the -wal grows until SQLite's backstop stalls a frame.
TEST_F(PrefsValues, WritesAreFoldedIntoTheFileWhileTheGameRuns) {
    Log log;
    std::unique_ptr<Prefs> prefs = Prefs::Open(Root(), log);
    const auto emptySize = std::filesystem::file_size(File());
    // Several batches of the checkpoint thread, and far fewer pages than SQLite's own backstop.
    for (int i = 0; i < 1000; ++i) {
        prefs->SetInt("basFiyat" + std::to_string(i), i * 200);
    }
    // The loop ends as soon as the file grows, so the ten seconds are spent only on a failure.
    // prefs stays open throughout, so the growth cannot come from the folding done at close.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::filesystem::file_size(File()) == emptySize && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_GT(std::filesystem::file_size(File()), emptySize);
}

// Sets or unsets an environment variable for one scope.
class ScopedEnv {
public:
    // Only the pointer to the name is kept, so it must outlive this object; string literals do.
    // The old value is copied because setenv may invalidate what getenv returned. A null value
    // unsets the variable, while "" sets it to empty.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = getenv(name)) {
            old_ = old;
        }
        value ? setenv(name, value, 1) : unsetenv(name);
    }
    // An empty optional means the variable was not set before, which is kept apart from one that
    // was set to an empty string.
    ~ScopedEnv() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }

private:
    const char* name_;
    std::optional<std::string> old_;
};

// Only an absolute XDG_DATA_HOME counts; unset, empty and relative values all fall back to
// .local/share under HOME. HOME is replaced for the whole test, so the result does not depend on
// who runs it.
TEST(PrefsDataDir, FollowsXdgDataHomeElseHome) {
    struct Case {
        const char* dataHome;
        const char* expected;
    };
    const Case cases[] = {
        {"/srv/data", "/srv/data/kestrova"},
        {nullptr, "/home/oyuncu/.local/share/kestrova"},
        {"", "/home/oyuncu/.local/share/kestrova"},
        {"relative/data", "/home/oyuncu/.local/share/kestrova"},
    };
    ScopedEnv home("HOME", "/home/oyuncu");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dataHome ? c.dataHome : "(unset)");
        ScopedEnv dataHome("XDG_DATA_HOME", c.dataHome);
        EXPECT_EQ(Prefs::DefaultDataDir(), std::filesystem::path(c.expected));
    }
}

}  // namespace
}  // namespace kestrova

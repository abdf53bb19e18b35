#include <gtest/gtest.h>
#include <sqlite3.h>

#include <map>

#include "platform/prefs/Prefs.h"
#include "platform/prefs/TempFolder.h"

namespace kestrova {
namespace {

namespace fs = std::filesystem;
using testing::HasError;
using testing::HasLevel;
using testing::ReadBytes;
using testing::WriteBytes;

// Appends to the file name itself: "a.db" and "-wal" give "a.db-wal", where the / operator would
// give "a.db/-wal".
fs::path WithSuffix(fs::path path, const std::string& suffix) {
    path += suffix;
    return path;
}

// A failed ASSERT leaves only this helper, and the calling test runs on. The statement is checked
// with EXPECT so that the handle is closed even when it fails.
void Execute(const fs::path& file, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// Gives the same bytes on every run, because the start value is fixed. The unsigned arithmetic
// wraps by definition, and the top byte is taken because the low bits of such a generator repeat
// after short periods.
std::string Noise(size_t size) {
    std::string bytes(size, '\0');
    uint32_t state = 12345;
    for (char& byte : bytes) {
        state = state * 1664525u + 1013904223u;
        byte = static_cast<char>(state >> 24);
    }
    return bytes;
}

// The side files are written as well, since they have to follow the main file to its new name.
void Garbage(const fs::path& file) {
    WriteBytes(file, Noise(8192));
    WriteBytes(WithSuffix(file, "-wal"), "stale journal");
    WriteBytes(WithSuffix(file, "-shm"), "stale index");
}

// A real table of ours whose pages after the first (the table itself) were overwritten.
void OverwrittenPages(const fs::path& file) {
    {
        // The scope closes the database before its bytes are read, so the rows are in the file and
        // no connection writes to it later.
        Log log;
        std::unique_ptr<Prefs> prefs = Prefs::Open(file.parent_path(), log);
        for (int i = 0; i < 1000; ++i) {
            prefs->SetInt("silah" + std::to_string(i), i);
        }
    }
    std::string bytes = ReadBytes(file);
    constexpr size_t kPageSize = 4096;
    // The thousand rows must fill pages beyond the first, or there would be too little to
    // overwrite. The first 4096 bytes keep SQLite's header and the schema, so looking at the
    // header alone would not reveal the damage, and the file size stays the same.
    ASSERT_GT(bytes.size(), 3 * kPageSize);
    std::string noise = Noise(bytes.size() - kPageSize);
    bytes.replace(kPageSize, noise.size(), noise);
    WriteBytes(file, bytes);
}

// A real table of ours whose first key was renamed in place to sort after the second: every page
// reads, but a lookup by key no longer finds rows, so a write there would seem stored and be lost.
void RowsOutOfKeyOrder(const fs::path& file) {
    {
        Log log;
        std::unique_ptr<Prefs> prefs = Prefs::Open(file.parent_path(), log);
        prefs->SetInt("aaaa", 1);
        prefs->SetInt("bbbb", 2);
    }
    std::string bytes = ReadBytes(file);
    size_t at = bytes.find("aaaa");
    ASSERT_NE(at, std::string::npos);
    bytes.replace(at, 4, "zzzz");
    WriteBytes(file, bytes);
}

// A sound SQLite database without our table. SQLite itself reports nothing wrong with it, yet it
// must be set aside like a broken one.
void ForeignSchema(const fs::path& file) {
    Execute(file, "CREATE TABLE scores (name TEXT, points INTEGER); INSERT INTO scores VALUES ('x', 1);");
}

void FolderInTheWay(const fs::path& file) {
    fs::create_directory(file);
    WriteBytes(file / "note", "kept");
}

// The data of a database (or the content of a folder in its place), by suffix. Empty files are left
// out, and so is the -shm: it is SQLite's index of the -wal, rebuilt (or created) by any attempt to
// open the file, and holds no data of its own.
using Files = std::map<std::string, std::string>;

Files Snapshot(const fs::path& file) {
    Files files;
    if (fs::is_directory(file)) {
        for (const fs::directory_entry& entry : fs::directory_iterator(file)) {
            // The leading slash keeps names from inside a folder apart from the suffix keys used
            // for a database, such as "-wal".
            files["/" + entry.path().filename().string()] = ReadBytes(entry.path());
        }
        return files;
    }
    for (const char* suffix : {"", "-wal", "-journal"}) {
        std::string bytes = ReadBytes(WithSuffix(file, suffix));
        if (!bytes.empty()) {
            files[suffix] = std::move(bytes);
        }
    }
    return files;
}

// Names and sizes only: the bytes of a damaged file make an unreadable failure message.
std::string Describe(const Files& files) {
    std::string text;
    for (const auto& [name, bytes] : files) {
        text += "[" + name + "] " + std::to_string(bytes.size()) + " bytes; ";
    }
    return text;
}

// The name becomes part of the test's name, so GoogleTest allows only letters, digits and
// underscores in it. The function pointer also tells the kinds apart where the test compares it.
struct DamageCase {
    const char* name;
    void (*damage)(const fs::path& file);
};

class PrefsDamaged : public testing::TempFolder, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(PrefsDamaged, IsLoggedKeptAsideAndReplacedByAnEmptyTable) {
    Files firstCopy;
    // The second round proves that a later damage never overwrites the copy kept from an earlier one.
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        fs::remove(File());
        GetParam().damage(File());
        Files before = Snapshot(File());
        ASSERT_FALSE(before.empty());
        if (round == 1) {
            firstCopy = before;
        }
        Log log;
        {
            std::unique_ptr<Prefs> prefs = Prefs::Open(Root(), log);
            EXPECT_FALSE(prefs->InMemory());
            EXPECT_TRUE(prefs->Entries().empty());
            prefs->SetInt("para", 100 + round);
        }
        const fs::path kept = WithSuffix(File(), ".damaged-" + std::to_string(round));
        EXPECT_TRUE(HasError(log, File().string() + " is damaged"));
        EXPECT_TRUE(HasError(log, kept.string()));
        Files after = Snapshot(kept);
        EXPECT_TRUE(after == before) << Describe(after) << "kept, but found " << Describe(before);
        EXPECT_EQ(fs::exists(WithSuffix(kept, "-shm")), GetParam().damage == Garbage ||
                                                            GetParam().damage == OverwrittenPages ||
                                                            GetParam().damage == RowsOutOfKeyOrder);

        Log reopenLog;
        EXPECT_EQ(Prefs::Open(Root(), reopenLog)->GetInt("para"), 100 + round);
        EXPECT_FALSE(HasLevel(reopenLog, "error: "));
    }
    EXPECT_TRUE(Snapshot(WithSuffix(File(), ".damaged-1")) == firstCopy);
}

INSTANTIATE_TEST_SUITE_P(Kinds, PrefsDamaged,
                         ::testing::Values(DamageCase{"Garbage", Garbage},
                                           DamageCase{"OverwrittenPages", OverwrittenPages},
                                           DamageCase{"RowsOutOfKeyOrder", RowsOutOfKeyOrder},
                                           DamageCase{"ForeignSchema", ForeignSchema},
                                           DamageCase{"FolderInTheWay", FolderInTheWay}),
                         [](const ::testing::TestParamInfo<DamageCase>& param) { return param.param.name; });

using PrefsRecovery = testing::TempFolder;

TEST_F(PrefsRecovery, StoredValuesNoBuildWritesAreSkippedAndTheRestLoads) {
    {
        Log log;
        // The temporary Prefs is destroyed at the end of this statement, so the file is closed
        // before the raw insert.
        Prefs::Open(Root(), log)->SetInt("para", 5);
    }
    // The first value is 2 to the power of 40, too large for a 32-bit integer, and the second is
    // far beyond the range of a float. The insert names no columns, so it relies on the table
    // having exactly a name and a value, in that order.
    Execute(File(), "INSERT INTO prefs VALUES ('wide', 1099511627776), ('far', 1e300)");
    Log log;
    {
        std::unique_ptr<Prefs> prefs = Prefs::Open(Root(), log);
        EXPECT_EQ(prefs->GetInt("para"), 5);
        EXPECT_FALSE(prefs->Has("wide"));
        EXPECT_FALSE(prefs->Has("far"));
        // The ignored row is still in the file, so this write has to replace it; the last check
        // reads 7 back from disk.
        prefs->SetInt("wide", 7);
    }
    EXPECT_TRUE(HasLevel(log, "warning: prefs: ignoring \"wide\""));
    EXPECT_TRUE(HasLevel(log, "warning: prefs: ignoring \"far\""));
    EXPECT_FALSE(HasLevel(log, "error: "));
    EXPECT_FALSE(fs::exists(WithSuffix(File(), ".damaged-1")));
    Log reopenLog;
    EXPECT_EQ(Prefs::Open(Root(), reopenLog)->GetInt("wide"), 7);
}

TEST_F(PrefsRecovery, UnusableDataFolderKeepsTheTableInMemory) {
    const fs::path plain = Root() / "plain";
    WriteBytes(plain, "not a folder");
    // A folder below a plain file, a plain file itself and an empty path: none can hold a
    // database.
    for (const fs::path& dataDir : {plain / "kestrova", plain, fs::path()}) {
        SCOPED_TRACE(dataDir);
        Log log;
        std::unique_ptr<Prefs> prefs = Prefs::Open(dataDir, log);
        EXPECT_TRUE(prefs->InMemory());
        EXPECT_TRUE(prefs->FilePath().empty());
        EXPECT_TRUE(HasError(log, dataDir.string()));
        prefs->SetInt("para", 5);
        prefs->SetFloat("volume", 0.5f);
        EXPECT_EQ(prefs->GetInt("para"), 5);
        EXPECT_EQ(prefs->GetFloat("volume"), 0.5f);
        EXPECT_EQ(ReadBytes(plain), "not a folder");
        // The plain file is still the only entry, so nothing was created beside it.
        EXPECT_EQ(std::distance(fs::directory_iterator(Root()), fs::directory_iterator()), 1);
    }
}

// Another running copy of the game holds the file: it must be left alone, not taken for damage.
TEST_F(PrefsRecovery, FileHeldByAnotherConnectionIsLeftInPlace) {
    {
        Log log;
        Prefs::Open(Root(), log)->SetInt("para", 40);
    }
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(File().c_str(), &holder), SQLITE_OK);
    // In WAL mode BEGIN EXCLUSIVE alone would still let readers in; the exclusive locking mode
    // keeps them out too. The lock lasts until the COMMIT below.
    ASSERT_EQ(
        sqlite3_exec(holder, "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr),
        SQLITE_OK);
    {
        Log log;
        std::unique_ptr<Prefs> prefs = Prefs::Open(Root(), log);
        EXPECT_TRUE(prefs->InMemory());
        EXPECT_TRUE(HasError(log, File().string()));
        // The stored 40 cannot be read, so the key looks unset. The 1 written next stays in
        // memory, which the final check confirms by finding 40 in the file.
        EXPECT_EQ(prefs->GetInt("para"), 0);
        prefs->SetInt("para", 1);
    }
    sqlite3_exec(holder, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(holder);
    EXPECT_FALSE(fs::exists(WithSuffix(File(), ".damaged-1")));
    Log log;
    EXPECT_EQ(Prefs::Open(Root(), log)->GetInt("para"), 40);
}

}  // namespace
}  // namespace kestrova

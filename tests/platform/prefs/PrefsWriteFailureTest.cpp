#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <string>

#include "platform/prefs/Prefs.h"
#include "platform/prefs/TempFolder.h"

namespace kestrova {
namespace {

namespace fs = std::filesystem;

constexpr int kWrites = 3000;

fs::path WithSuffix(fs::path path, const std::string& suffix) {
    path += suffix;
    return path;
}

int CountLines(const Log& log, std::string_view prefix, std::string_view text) {
    return static_cast<int>(
        std::count_if(log.Pending().begin(), log.Pending().end(), [&](const std::string& line) {
            return line.rfind(prefix, 0) == 0 && line.find(text) != std::string::npos;
        }));
}

// How a store is made to refuse writes, and mended again. `store` is the data folder.
struct FailureCase {
    const char* name;
    bool needsRoot;
    // Before the first open (a small filesystem of its own, say); may be null.
    void (*prepare)(const fs::path& store);
    // True: the store is broken before the game opens it; false: while it runs.
    bool brokenAtOpen;
    void (*breakStore)(const fs::path& store);
    void (*mendStore)(const fs::path& store);
};

// Root ignores file modes, so as root the file is covered by a read-only bind mount of itself.
void MakeFileReadOnly(const fs::path& store) {
    fs::path file = store / "prefs.sqlite";
    if (geteuid() != 0) {
        ASSERT_EQ(chmod(file.c_str(), 0444), 0);
        return;
    }
    ASSERT_EQ(mount(file.c_str(), file.c_str(), nullptr, MS_BIND, nullptr), 0);
    ASSERT_EQ(mount(nullptr, file.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr), 0);
}

void MakeFileWritable(const fs::path& store) {
    fs::path file = store / "prefs.sqlite";
    if (geteuid() != 0) {
        ASSERT_EQ(chmod(file.c_str(), 0644), 0);
        return;
    }
    // Lazily: the game's connection still holds the file through the read-only mount.
    ASSERT_EQ(umount2(file.c_str(), MNT_DETACH), 0);
}

void FolderInPlaceOfShm(const fs::path& store) {
    fs::path shm = store / "prefs.sqlite-shm";
    fs::remove(shm);
    ASSERT_TRUE(fs::create_directory(shm));
}

void RemoveShmFolder(const fs::path& store) {
    ASSERT_TRUE(fs::remove(store / "prefs.sqlite-shm"));
}

// Byte 18 of the header is the file format version needed to write; SQLite reads a file that asks for
// a newer one, but never writes it. (Found by fuzzing the file.)
void SetWriteVersion(const fs::path& store, char version) {
    std::fstream file(store / "prefs.sqlite", std::ios::in | std::ios::out | std::ios::binary);
    file.seekp(18);
    file.put(version);
}

void AskForANewerWriter(const fs::path& store) {
    SetWriteVersion(store, static_cast<char>(0xb5));
}

void AskForThisWriter(const fs::path& store) {
    SetWriteVersion(store, 2);
}

// The same on a file with the older rollback journal (byte 19 is 1): it cannot even switch to the
// write-ahead journal, yet it must still load.
void AskForANewerWriterOfARollbackFile(const fs::path& store) {
    AskForANewerWriter(store);
    std::fstream file(store / "prefs.sqlite", std::ios::in | std::ios::out | std::ios::binary);
    file.seekp(19);
    file.put(1);
}

void MountTinyFilesystem(const fs::path& store) {
    fs::create_directories(store);
    ASSERT_EQ(mount("tmpfs", store.c_str(), "tmpfs", 0, "size=1m"), 0);
}

void FillDisk(const fs::path& store) {
    int fd = open((store / "filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    std::string block(4096, 'x');
    while (write(fd, block.data(), block.size()) > 0) {
    }
    close(fd);
}

void FreeDisk(const fs::path& store) {
    ASSERT_TRUE(fs::remove(store / "filler"));
}

const FailureCase kFailures[] = {
    {"ReadOnlyFile", false, nullptr, true, MakeFileReadOnly, MakeFileWritable},
    {"FolderInPlaceOfShm", false, nullptr, true, FolderInPlaceOfShm, RemoveShmFolder},
    {"FileFormatTooNewToWrite", false, nullptr, true, AskForANewerWriter, AskForThisWriter},
    {"RollbackFileFormatTooNewToWrite", false, nullptr, true, AskForANewerWriterOfARollbackFile,
     AskForThisWriter},
    {"DiskFull", true, MountTinyFilesystem, false, FillDisk, FreeDisk},
};

class PrefsWriteFailure : public testing::TempFolder, public ::testing::WithParamInterface<FailureCase> {
protected:
    void TearDown() override {
        // Whatever a failed case left mounted must not outlive it.
        umount2((Store() / "prefs.sqlite").c_str(), MNT_DETACH);
        umount2(Store().c_str(), MNT_DETACH);
        testing::TempFolder::TearDown();
    }
    fs::path Store() const { return Root() / "store"; }
};

// Nothing answered as stored is lost, nothing written during the failure is lost once the store works
// again, and the episode is logged once at its start and once at its end, not per write.
TEST_P(PrefsWriteFailure, KeepsValuesInMemoryAndStoresThemWhenTheFileWorksAgain) {
    const FailureCase& c = GetParam();
    if (c.needsRoot && geteuid() != 0) {
        GTEST_SKIP() << "needs root to mount a small filesystem";
    }
    if (c.prepare) {
        ASSERT_NO_FATAL_FAILURE(c.prepare(Store()));
    }
    {
        Log log;
        std::unique_ptr<Prefs> prefs = Prefs::Open(Store(), log);
        ASSERT_TRUE(prefs->SetInt("para", 500));
        ASSERT_TRUE(prefs->SetFloat("volume", 0.5f));
    }
    if (c.brokenAtOpen) {
        ASSERT_NO_FATAL_FAILURE(c.breakStore(Store()));
    }
    Log log;
    auto prefs = Prefs::Open(Store(), log);
    ASSERT_FALSE(prefs->InMemory());
    EXPECT_EQ(prefs->GetInt("para"), 500) << "the stored table must still load";
    if (!c.brokenAtOpen) {
        ASSERT_NO_FATAL_FAILURE(c.breakStore(Store()));
    }
    const size_t linesBefore = log.Pending().size();
    int refused = 0;
    std::string firstError;
    for (int i = 0; i < kWrites; ++i) {
        std::string error;
        if (!prefs->SetInt("anahtar" + std::to_string(i), i, &error)) {
            ++refused;
            EXPECT_FALSE(error.empty());
            firstError = firstError.empty() ? error : firstError;
        }
    }
    ASSERT_GT(refused, 0) << "the broken store took every write";
    EXPECT_TRUE(prefs->StoreFailing());
    EXPECT_EQ(CountLines(log, "error: ", "cannot store"), 1) << firstError;
    EXPECT_EQ(prefs->GetInt("anahtar" + std::to_string(kWrites - 1)), kWrites - 1) << "kept in memory";

    // Retries that keep failing stay quiet: the episode has one line until it ends.
    for (int frame = 0; frame < 150; ++frame) {
        prefs->AfterUpdate();
    }
    EXPECT_EQ(log.Pending().size(), linesBefore + 1) << log.Pending().back();

    ASSERT_NO_FATAL_FAILURE(c.mendStore(Store()));
    // The periodic retry alone, with no further write.
    for (int frame = 0; frame < 120 && prefs->StoreFailing(); ++frame) {
        prefs->AfterUpdate();
    }
    EXPECT_FALSE(prefs->StoreFailing());
    EXPECT_EQ(prefs->PendingCount(), 0u);
    EXPECT_EQ(CountLines(log, "warning: ", "can be written again"), 1);
    EXPECT_EQ(CountLines(log, "error: ", "cannot store"), 1);
    prefs.reset();

    Log again;
    auto reopened = Prefs::Open(Store(), again);
    EXPECT_EQ(reopened->GetInt("para"), 500);
    EXPECT_EQ(reopened->GetFloat("volume"), 0.5f);
    int missing = 0;
    for (int i = 0; i < kWrites; ++i) {
        missing += reopened->GetInt("anahtar" + std::to_string(i)) == i ? 0 : 1;
    }
    EXPECT_EQ(missing, 0);
    EXPECT_FALSE(fs::exists(WithSuffix(Store() / "prefs.sqlite", ".damaged-1")));
}

INSTANTIATE_TEST_SUITE_P(Kinds, PrefsWriteFailure, ::testing::ValuesIn(kFailures),
                         [](const ::testing::TestParamInfo<FailureCase>& param) { return param.param.name; });

using PrefsQuit = testing::TempFolder;

// Values that were never stored are tried once more when the game quits, and named when that fails.
TEST_F(PrefsQuit, PendingValuesLeftAtQuitAreLogged) {
    Log log;
    Prefs::Open(Root(), log)->SetInt("para", 5);
    ASSERT_NO_FATAL_FAILURE(FolderInPlaceOfShm(Root()));
    auto prefs = Prefs::Open(Root(), log);
    EXPECT_FALSE(prefs->SetInt("para", 6));
    prefs.reset();
    EXPECT_EQ(CountLines(log, "error: ", "1 values could not be stored"), 1);
    ASSERT_NO_FATAL_FAILURE(RemoveShmFolder(Root()));
    EXPECT_EQ(Prefs::Open(Root(), log)->GetInt("para"), 5);
}

}  // namespace
}  // namespace kestrova

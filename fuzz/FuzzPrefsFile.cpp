// A byte blob as the stored key table's database file: opening it must load it, or report it and
// move it aside, never crash; the table must then take writes.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/core/Log.h"
#include "platform/prefs/Prefs.h"

using namespace kestrova;

// With KESTROVA_FUZZ_SEED set to a folder, first writes a real key table there (the seed corpus's
// one file that a script cannot easily make).
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const char* seedDir = std::getenv("KESTROVA_FUZZ_SEED");
    if (!seedDir || !*seedDir) {
        return 0;
    }
    Log log;
    std::unique_ptr<Prefs> prefs = Prefs::Open(seedDir, log);
    const char* const keys[] = {"para", "ilkMi", "kSilah", "silah23", "bas0", "beden6", "seviye", "quality"};
    int value = 1;
    for (const char* key : keys) {
        prefs->SetInt(key, value++);
    }
    prefs->SetFloat("volume", -12.5f);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // In memory where there is such a folder: every open and close syncs the file.
    static const std::filesystem::path dir =
        (std::filesystem::is_directory("/dev/shm") ? std::filesystem::path("/dev/shm")
                                                   : std::filesystem::temp_directory_path()) /
        ("kestrova-fuzz-prefs-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    {
        std::ofstream file(dir / "prefs.sqlite", std::ios::binary);
        file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    Log log;
    // Without the checkpoint thread: starting a thread and a second connection twice per input cost
    // three quarters of the time, and the file's handling is the same without them.
    std::unique_ptr<Prefs> prefs = Prefs::Open(dir, log, false);
    for (const PrefEntry& entry : prefs->Entries()) {
        if (prefs->GetInt(entry.key) != 0 && prefs->GetFloat(entry.key) != 0) {
            std::abort();  // a key holds one type
        }
    }
    // A file can be readable and yet refuse writes (its header may ask for a newer SQLite to write
    // it): the write then says so, and the value still reads back for the run.
    bool stored = prefs->SetInt("para", 100);
    if (prefs->GetInt("para") != 100 || stored == prefs->StoreFailing()) {
        std::abort();
    }
    prefs.reset();
    if (stored && Prefs::Open(dir, log, false)->GetInt("para") != 100) {
        std::abort();
    }
    return 0;
}

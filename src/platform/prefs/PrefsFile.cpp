#include "platform/prefs/PrefsFile.h"

#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <system_error>

#include "platform/core/Log.h"
#include "platform/prefs/PrefsCheckpointer.h"

namespace kestrova {

namespace fs = std::filesystem;

namespace {

// "KSTR" in the file header marks the file as our key table; a file without it is someone else's.
constexpr int kApplicationId = 0x4B535452;
constexpr int kSchemaVersion = 1;
// Only another running copy of the game holds the file this long; starting in memory beats freezing.
constexpr int kBusyTimeoutMs = 250;
// SQLite's own checkpoint, on the writing thread, only as a backstop: the -wal starts over only in a
// pause between writes, and writes without pause (faster than a checkpoint) would grow it without end.
// About 16 MiB.
constexpr int kBackstopCheckpointPages = 4000;
constexpr const char* kSidecarSuffixes[] = {"-wal", "-shm", "-journal"};
constexpr const char* kUpsertSql =
    "INSERT INTO prefs (key, value) VALUES (?1, ?2) ON CONFLICT (key) DO UPDATE SET value = excluded.value";

struct DbCloser {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using DbHandle = std::unique_ptr<sqlite3, DbCloser>;
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

// What to do with a file that could not be used: a damaged one is moved aside and replaced, an
// unavailable one (locked, disk full, no permission) is left where it is for a later run.
enum class Verdict { kDamaged, kUnavailable };

struct OpenFailure {
    Verdict verdict = Verdict::kDamaged;
    std::string reason;
};

bool Exists(const fs::path& path) {
    std::error_code ec;
    return fs::symlink_status(path, ec).type() != fs::file_type::not_found && !ec;
}

fs::path WithSuffix(fs::path path, const std::string& suffix) {
    path += suffix;
    return path;
}

Verdict VerdictFor(int rc, const fs::path& path) {
    switch (rc & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_NOMEM:
        case SQLITE_FULL:
        case SQLITE_READONLY:
        case SQLITE_PERM:
        case SQLITE_AUTH:
        case SQLITE_INTERRUPT:
            return Verdict::kUnavailable;
        case SQLITE_CANTOPEN:
            // Something that is not a database file (a folder, say) sits at the path.
            return Exists(path) ? Verdict::kDamaged : Verdict::kUnavailable;
        default:
            return Verdict::kDamaged;
    }
}

OpenFailure FailureOf(sqlite3* db, int rc, const fs::path& path) {
    std::string reason = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    return OpenFailure{VerdictFor(rc, path), std::move(reason)};
}

OpenFailure Damaged(std::string reason) {
    return OpenFailure{Verdict::kDamaged, std::move(reason)};
}

int Prepare(sqlite3* db, const char* sql, Statement& out) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
    out.reset(raw);
    return rc;
}

std::string ColumnText(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(statement, column)))
                : std::string();
}

// Runs a statement that answers one row and hands its first column to `read`.
template <class Read>
std::optional<OpenFailure> QueryOne(sqlite3* db, const char* sql, const fs::path& path, Read read) {
    Statement statement;
    int rc = Prepare(db, sql, statement);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(statement.get());
    }
    if (rc != SQLITE_ROW) {
        return FailureOf(db, rc, path);
    }
    read(statement.get());
    return std::nullopt;
}

std::optional<OpenFailure> QueryInt(sqlite3* db, const char* sql, const fs::path& path, int64_t& out) {
    return QueryOne(db, sql, path, [&out](sqlite3_stmt* s) { out = sqlite3_column_int64(s, 0); });
}

std::optional<OpenFailure> QueryText(sqlite3* db, const char* sql, const fs::path& path, std::string& out) {
    return QueryOne(db, sql, path, [&out](sqlite3_stmt* s) { out = ColumnText(s, 0); });
}

// The full check, not quick_check: quick_check passes rows out of key order, and in such a table a
// write reports success under a key that a later lookup cannot find. The table is small enough that
// the full check costs nothing noticeable at start.
std::optional<OpenFailure> CheckIntegrity(sqlite3* db, const fs::path& path) {
    std::string result;
    if (auto failure = QueryText(db, "PRAGMA integrity_check(1)", path, result)) {
        return failure;
    }
    if (result != "ok") {
        return Damaged("integrity check: " + result);
    }
    return std::nullopt;
}

std::optional<OpenFailure> CreateSchema(sqlite3* db, const fs::path& path) {
    const std::string sql =
        "BEGIN IMMEDIATE;"
        "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL,"
        " value NOT NULL CHECK (typeof(value) IN ('integer', 'real'))) WITHOUT ROWID;"
        "PRAGMA application_id = " +
        std::to_string(kApplicationId) + ";PRAGMA user_version = " + std::to_string(kSchemaVersion) +
        ";COMMIT;";
    int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) {
        return std::nullopt;
    }
    OpenFailure failure = FailureOf(db, rc, path);
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    return failure;
}

// A file with no tables is new (SQLite takes an empty file as an empty database) and gets our table;
// any other file must carry our mark and version.
std::optional<OpenFailure> CheckOrCreateSchema(sqlite3* db, const fs::path& path) {
    int64_t applicationId = 0;
    int64_t version = 0;
    int64_t objects = 0;
    if (auto failure = QueryInt(db, "PRAGMA application_id", path, applicationId)) {
        return failure;
    }
    if (auto failure = QueryInt(db, "PRAGMA user_version", path, version)) {
        return failure;
    }
    if (auto failure = QueryInt(db, "SELECT count(*) FROM sqlite_schema", path, objects)) {
        return failure;
    }
    if (objects == 0 && applicationId == 0) {
        return CreateSchema(db, path);
    }
    if (applicationId != kApplicationId) {
        return Damaged("not a Kestrova key table (application id " + std::to_string(applicationId) + ")");
    }
    if (version != kSchemaVersion) {
        return Damaged("key table version " + std::to_string(version) + " is not one this build reads");
    }
    return std::nullopt;
}

std::optional<OpenFailure> UseWriteAheadJournal(sqlite3* db, const fs::path& path, Log& log) {
    std::string mode;
    if (auto failure = QueryText(db, "PRAGMA journal_mode = WAL", path, mode)) {
        // A file that reads but refuses writes cannot change its journal: it is still read as it is,
        // and its writes fail (said once, by the first one) and wait like those of any read-only file.
        return sqlite3_extended_errcode(db) == SQLITE_READONLY ? std::nullopt : failure;
    }
    if (mode != "wal") {
        log.Warning("prefs: " + path.string() + " cannot use a write-ahead journal (mode " + mode +
                    "); every write waits for the disk");
    }
    int rc = sqlite3_exec(db, "PRAGMA synchronous = NORMAL", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        return FailureOf(db, rc, path);
    }
    return std::nullopt;
}

// The stored value, or none with `why` set when it is nothing a build of ours writes.
std::optional<PrefValue> ReadValue(sqlite3_stmt* row, int column, std::string& why) {
    switch (sqlite3_column_type(row, column)) {
        case SQLITE_INTEGER: {
            int64_t value = sqlite3_column_int64(row, column);
            if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max()) {
                why = "integer " + std::to_string(value) + " does not fit in 32 bits";
                return std::nullopt;
            }
            return PrefValue(static_cast<int32_t>(value));
        }
        case SQLITE_FLOAT: {
            double value = sqlite3_column_double(row, column);
            if (std::isfinite(value) && std::fabs(value) > std::numeric_limits<float>::max()) {
                why = "number " + std::to_string(value) + " is beyond the range of a float";
                return std::nullopt;
            }
            return PrefValue(static_cast<float>(value));
        }
        default:
            why = "the value is neither an integer nor a number";
            return std::nullopt;
    }
}

std::optional<OpenFailure> LoadRows(sqlite3* db, const fs::path& path, Log& log,
                                    std::vector<PrefEntry>& out) {
    Statement select;
    int rc = Prepare(db, "SELECT key, value FROM prefs", select);
    if (rc != SQLITE_OK) {
        return FailureOf(db, rc, path);
    }
    while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
        std::string key = ColumnText(select.get(), 0);
        std::string why;
        if (std::optional<PrefValue> value = ReadValue(select.get(), 1, why)) {
            out.push_back(PrefEntry{std::move(key), *value});
        } else {
            log.Warning("prefs: ignoring \"" + key + "\" in " + path.string() + ": " + why);
        }
    }
    if (rc != SQLITE_DONE) {
        out.clear();
        return FailureOf(db, rc, path);
    }
    return std::nullopt;
}

// Moves a damaged file and its journal files to the first free `<name>.damaged-<n>`; returns the new
// name, or empty with `error` set. Nothing is ever deleted.
std::optional<fs::path> MoveAside(const fs::path& path, std::string& error) {
    constexpr int kMaxCopies = 10000;
    for (int n = 1; n <= kMaxCopies; ++n) {
        fs::path target = WithSuffix(path, ".damaged-" + std::to_string(n));
        bool taken = Exists(target);
        for (const char* suffix : kSidecarSuffixes) {
            taken = taken || Exists(WithSuffix(target, suffix));
        }
        if (taken) {
            continue;
        }
        std::error_code ec;
        fs::rename(path, target, ec);
        for (const char* suffix : kSidecarSuffixes) {
            if (!ec && Exists(WithSuffix(path, suffix))) {
                fs::rename(WithSuffix(path, suffix), WithSuffix(target, suffix), ec);
            }
        }
        if (ec) {
            error = ec.message();
            return std::nullopt;
        }
        return target;
    }
    error = "every name up to .damaged-" + std::to_string(kMaxCopies) + " is taken";
    return std::nullopt;
}

}  // namespace

struct PrefsFile::Connection {
    // Declared first so the statements are finalised before the database closes.
    DbHandle db;
    Statement upsert;
    std::vector<PrefEntry> loaded;
};

namespace {

struct ConnectResult {
    std::unique_ptr<PrefsFile::Connection> connection;
    OpenFailure failure;
};

ConnectResult Failed(OpenFailure failure) {
    return ConnectResult{nullptr, std::move(failure)};
}

// Opens, checks and loads one database: the file at `path`, or a fresh one in memory.
ConnectResult Connect(const fs::path& path, bool inMemory, Log& log) {
    auto connection = std::make_unique<PrefsFile::Connection>();
    const std::string name = inMemory ? ":memory:" : path.string();
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(name.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    connection->db.reset(raw);
    if (rc != SQLITE_OK) {
        return Failed(FailureOf(raw, rc, path));
    }
    sqlite3* db = raw;
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    // Until the file is known to be ours, closing must not fold its -wal into it: a damaged file is
    // moved aside as it was found.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    if (auto failure = CheckIntegrity(db, path)) {
        return Failed(*failure);
    }
    if (auto failure = CheckOrCreateSchema(db, path)) {
        return Failed(*failure);
    }
    if (!inMemory) {
        if (auto failure = UseWriteAheadJournal(db, path, log)) {
            return Failed(*failure);
        }
    }
    if (auto failure = LoadRows(db, path, log, connection->loaded)) {
        return Failed(*failure);
    }
    rc = Prepare(db, kUpsertSql, connection->upsert);
    if (rc != SQLITE_OK) {
        return Failed(FailureOf(db, rc, path));
    }
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return ConnectResult{std::move(connection), {}};
}

}  // namespace

PrefsFile::PrefsFile(std::unique_ptr<Connection> connection, fs::path path, Log& log, bool checkpointThread)
    : connection_(std::move(connection)),
      path_(std::move(path)),
      log_(log),
      checkpointThread_(checkpointThread) {}

PrefsFile::~PrefsFile() = default;

void PrefsFile::StartCheckpointer(bool warn) {
    if (!checkpointThread_) {
        return;
    }
    checkpointer_ = PrefsCheckpointer::Start(path_);
    if (!checkpointer_) {
        if (warn) {
            log_.Warning("prefs: no checkpoint thread for " + path_.string() +
                         "; some writes will wait for the disk");
        }
        return;
    }
    const std::string sql = "PRAGMA wal_autocheckpoint = " + std::to_string(kBackstopCheckpointPages);
    sqlite3_exec(connection_->db.get(), sql.c_str(), nullptr, nullptr, nullptr);
}

std::unique_ptr<PrefsFile> PrefsFile::Open(const fs::path& dataDir, Log& log, bool checkpointThread) {
    if (dataDir.empty()) {
        return OpenInMemory(log, "no data folder is known");
    }
    std::error_code ec;
    fs::create_directories(dataDir, ec);
    if (!fs::is_directory(dataDir)) {
        return OpenInMemory(log, "the data folder " + dataDir.string() + " cannot be created" +
                                     (ec ? ": " + ec.message() : std::string()));
    }
    if (::access(dataDir.c_str(), W_OK | X_OK) != 0) {
        return OpenInMemory(log, "the data folder " + dataDir.string() + " is not writable");
    }
    const fs::path path = dataDir / kFileName;
    ConnectResult result = Connect(path, false, log);
    if (!result.connection && result.failure.verdict == Verdict::kDamaged) {
        std::string moveError;
        std::optional<fs::path> movedTo = MoveAside(path, moveError);
        if (!movedTo) {
            return OpenInMemory(log, path.string() + " is damaged (" + result.failure.reason +
                                         ") and cannot be moved aside: " + moveError);
        }
        log.Error("prefs: " + path.string() + " is damaged (" + result.failure.reason + "); kept as " +
                  movedTo->string() + ", starting with an empty table");
        result = Connect(path, false, log);
    }
    if (!result.connection) {
        return OpenInMemory(log, "cannot use " + path.string() + " (" + result.failure.reason + ")");
    }
    auto file =
        std::unique_ptr<PrefsFile>(new PrefsFile(std::move(result.connection), path, log, checkpointThread));
    file->StartCheckpointer(true);
    return file;
}

std::unique_ptr<PrefsFile> PrefsFile::OpenInMemory(Log& log, const std::string& why) {
    log.Error("prefs: " + why + "; stored values last only until the game quits");
    // Without even an in-memory database (out of memory) the caller's own copy still serves the run.
    ConnectResult result = Connect(fs::path(), true, log);
    return std::unique_ptr<PrefsFile>(new PrefsFile(std::move(result.connection), fs::path(), log, false));
}

std::vector<PrefEntry> PrefsFile::TakeLoaded() {
    std::vector<PrefEntry> rows;
    if (connection_) {
        rows.swap(connection_->loaded);
    }
    return rows;
}

bool PrefsFile::Write(std::string_view key, const PrefValue& value, std::string& error) {
    if (!connection_) {
        // In memory without even a memory database, the caller's copy is all there is.
        error = "the file is not open";
        return InMemory();
    }
    if (!Upsert(key, value, error)) {
        return false;
    }
    NoteCommit();
    return true;
}

bool PrefsFile::WriteAll(const std::vector<PrefEntry>& entries, std::string& error) {
    if (entries.size() == 1) {
        return Write(entries.front().key, entries.front().value, error);
    }
    if (!connection_) {
        error = "the file is not open";
        return InMemory();
    }
    sqlite3* db = connection_->db.get();
    if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
        error = sqlite3_errmsg(db);
        return false;
    }
    bool written = std::all_of(entries.begin(), entries.end(),
                               [&](const PrefEntry& entry) { return Upsert(entry.key, entry.value, error); });
    if (written && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        error = sqlite3_errmsg(db);
        written = false;
    }
    if (!written) {
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    }
    NoteCommit();
    return true;
}

bool PrefsFile::Upsert(std::string_view key, const PrefValue& value, std::string& error) {
    sqlite3_stmt* upsert = connection_->upsert.get();
    // An empty view may hold a null pointer, which SQLite would bind as NULL rather than "".
    sqlite3_bind_text(upsert, 1, key.empty() ? "" : key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (const int32_t* integer = std::get_if<int32_t>(&value)) {
        sqlite3_bind_int(upsert, 2, *integer);
    } else {
        sqlite3_bind_double(upsert, 2, std::get<float>(value));
    }
    int rc = sqlite3_step(upsert);
    if (rc != SQLITE_DONE) {
        error = sqlite3_errmsg(connection_->db.get());
    }
    sqlite3_reset(upsert);
    sqlite3_clear_bindings(upsert);
    return rc == SQLITE_DONE;
}

void PrefsFile::NoteCommit() {
    if (!checkpointer_) {
        return;
    }
    checkpointer_->NoteCommit();
    if (checkpointer_->TakeFailure()) {
        log_.Warning("prefs: a checkpoint of " + path_.string() + " failed; the -wal file grows");
    }
}

bool PrefsFile::Reopen(std::string& error) {
    if (InMemory()) {
        return true;
    }
    // A connection that found the file read-only (or its -shm unusable) stays read-only; only a new
    // one sees that the file can be written again. Whatever the file holds now is not loaded: the
    // caller's copy is newer. Nothing is moved aside here, a file that fails its checks is left alone.
    // The old connection goes first: connections of one process to one file share SQLite's view of
    // the -shm, and a new one would inherit the read-only one.
    checkpointer_.reset();
    connection_.reset();
    ConnectResult result = Connect(path_, false, log_);
    if (!result.connection) {
        error = result.failure.reason;
        return false;
    }
    connection_ = std::move(result.connection);
    connection_->loaded.clear();
    // Said once at the first open; a retry every second must not repeat it.
    StartCheckpointer(false);
    return true;
}

}  // namespace kestrova

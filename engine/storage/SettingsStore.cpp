#include "engine/storage/SettingsStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace nubo {
namespace {

namespace fs = std::filesystem;

constexpr const char* kWalSuffix = "-wal";
constexpr const char* kShmSuffix = "-shm";

// The game is the store's only user, so the file is held locked for as long as it is open. That
// saves the file-lock calls around every commit, which are most of a setter's cost, and with the
// lock taken before the first read SQLite keeps the WAL index in memory instead of a -shm file.
constexpr const char* kLockSql = "PRAGMA locking_mode=EXCLUSIVE";

// WAL with synchronous=NORMAL: a commit is complete once its frames have been written to the WAL
// file, without waiting for an fsync. Data handed to write() lives in the kernel's page cache, so
// a process killed at any moment (even with SIGKILL) keeps every committed value, and a frame cut
// off half-written fails its checksum and is ignored on the next open, leaving the previous
// commit readable. Only a power cut or kernel crash could drop the last commits, which FULL would
// cover at the price of one fsync per setter.
constexpr const char* kSetupSql =
    "PRAGMA journal_mode=WAL;"
    "PRAGMA synchronous=NORMAL;"
    "CREATE TABLE IF NOT EXISTS settings(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;";
constexpr const char* kSelectSql = "SELECT value FROM settings WHERE key = ?1";
constexpr const char* kUpsertSql =
    "INSERT INTO settings(key, value) VALUES(?1, ?2) "
    "ON CONFLICT(key) DO UPDATE SET value = excluded.value";

bool isUnreadable(int code) {
    int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// Reads every page of the file so that a truncated or damaged database shows up now, rather than
// on some later read in the middle of the game. The store is small, so this is cheap.
int quickCheck(sqlite3* db) {
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &statement, nullptr);
    if (rc != SQLITE_OK) {
        return rc;
    }
    rc = sqlite3_step(statement);
    if (rc == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(statement, 0);
        rc = text && std::string(reinterpret_cast<const char*>(text)) == "ok" ? SQLITE_OK
                                                                              : SQLITE_CORRUPT;
    }
    sqlite3_finalize(statement);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

bool exists(const std::string& path) {
    std::error_code error;
    return fs::exists(path, error);
}

std::string freeAsideName(const std::string& path) {
    std::string base = path + SettingsStore::kCorruptSuffix;
    std::string candidate = base;
    for (int n = 1; exists(candidate); ++n) {
        candidate = base + "." + std::to_string(n);
    }
    return candidate;
}

}  // namespace

// One key and its value as SQLite holds it, whatever its storage class.
struct SettingsStore::Row {
    std::string key;
    std::unique_ptr<sqlite3_value, decltype(&sqlite3_value_free)> value{nullptr,
                                                                        &sqlite3_value_free};
};

namespace {

using Row = SettingsStore::Row;

constexpr const char* kMemoryPath = ":memory:";
constexpr const char* kTolerantSql = "PRAGMA writable_schema=ON";
// Reading the schema is the first read of any use; it fails on a file that is no database.
constexpr const char* kSchemaProbeSql = "SELECT 1 FROM sqlite_schema LIMIT 1";
constexpr const char* kForwardSql = "SELECT key, value FROM settings ORDER BY key";
constexpr const char* kBackwardSql =
    "SELECT key, value FROM settings WHERE key > ?1 ORDER BY key DESC";
// Counts the pages that the page-statistics table cannot read; it walks a damaged tree.
constexpr const char* kDamagedPagesSql =
    "SELECT count(*) FROM dbstat WHERE name = 'settings' AND pagetype = 'corrupted'";

// Reads rows of `sql` until the end or the first error, which ends the scan: a damaged page stops
// a scan but not the one from the other end. Returns the last key read.
std::string scanRows(sqlite3* db, const char* sql, const std::string* after,
                     std::vector<Row>& rows) {
    std::string last;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) {
        return last;
    }
    if (after) {
        sqlite3_bind_text(statement, 1, after->data(), static_cast<int>(after->size()),
                          SQLITE_STATIC);
    }
    while (sqlite3_step(statement) == SQLITE_ROW) {
        if (sqlite3_column_type(statement, 0) != SQLITE_TEXT) {
            continue;
        }
        Row row;
        row.key.assign(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)),
                       static_cast<std::size_t>(sqlite3_column_bytes(statement, 0)));
        row.value.reset(sqlite3_value_dup(sqlite3_column_value(statement, 1)));
        if (row.value) {
            last = row.key;
            rows.push_back(std::move(row));
        }
    }
    sqlite3_finalize(statement);
    return last;
}

// Every row that can be read: from the front until a damaged page stops the scan, then from the
// back down to the last key the first scan read.
void readReachableRows(sqlite3* db, std::vector<Row>& rows) {
    std::string last = scanRows(db, kForwardSql, nullptr, rows);
    std::size_t forward = rows.size();
    scanRows(db, kBackwardSql, forward > 0 ? &last : nullptr, rows);
    // The scans meet where nothing was damaged, and the second one then read everything again.
    std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.key < b.key; });
    rows.erase(std::unique(rows.begin(), rows.end(),
                           [](const Row& a, const Row& b) { return a.key == b.key; }),
               rows.end());
}

int countDamagedPages(sqlite3* db) {
    sqlite3_stmt* statement = nullptr;
    int damaged = 0;
    if (sqlite3_prepare_v2(db, kDamagedPagesSql, -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW) {
        damaged = sqlite3_column_int(statement, 0);
    }
    sqlite3_finalize(statement);
    return damaged;
}

// A URI naming the file, for the open flags that only a URI can give.
std::string fileUri(const std::string& path, const char* parameters) {
    std::string uri = "file:";
    for (char c : path) {
        if (c == '%' || c == '?' || c == '#') {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", static_cast<unsigned char>(c));
            uri += escaped;
        } else {
            uri += c;
        }
    }
    return uri + "?" + parameters;
}

// Opens the file for reading only. Reading a store in a folder we cannot write needs the
// immutable form, since SQLite cannot create the files that a shared read would use; that form
// skips locking, so it is never tried while another process holds the file.
sqlite3* openForReading(const std::string& path) {
    for (const char* parameters : {"mode=ro", "mode=ro&immutable=1"}) {
        sqlite3* db = nullptr;
        int rc = sqlite3_open_v2(fileUri(path, parameters).c_str(), &db,
                                 SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
        if (rc == SQLITE_OK) {
            sqlite3_busy_timeout(db, SettingsStore::kLockWaitMs);
            // Lets SQLite read a file cut shorter than its header says, as a cut-off copy is.
            rc = sqlite3_exec(db, kTolerantSql, nullptr, nullptr, nullptr);
        }
        if (rc == SQLITE_OK) {
            rc = sqlite3_exec(db, kSchemaProbeSql, nullptr, nullptr, nullptr);
        }
        if (rc == SQLITE_OK || isUnreadable(rc)) {
            return db;
        }
        sqlite3_close_v2(db);
        if ((rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED) {
            break;
        }
    }
    return nullptr;
}

struct Salvage {
    std::vector<Row> rows;
    // -1 when no page of the file could be read as a database.
    int damagedPages = -1;

    std::string lost() const {
        if (damagedPages < 0) {
            return "nothing else could be read";
        }
        return "the keys on " + std::to_string(damagedPages) + " damaged page" +
               (damagedPages == 1 ? "" : "s") + " lost";
    }
};

Salvage salvage(const std::string& path) {
    Salvage result;
    if (sqlite3* db = openForReading(path)) {
        readReachableRows(db, result.rows);
        if (sqlite3_exec(db, kSchemaProbeSql, nullptr, nullptr, nullptr) == SQLITE_OK) {
            result.damagedPages = countDamagedPages(db);
        }
        sqlite3_close_v2(db);
    }
    return result;
}

}  // namespace

SettingsStore& SettingsStore::getInstance() {
    static SettingsStore instance;
    return instance;
}

SettingsStore::~SettingsStore() {
    closeDatabase();
}

bool SettingsStore::open(const std::string& path) {
    closeDatabase();
    lazyOpen_ = false;
    if (path.empty()) {
        return runInMemory(path, "no file named", {});
    }
    int rc = openDatabase(path);
    if (isUnreadable(rc)) {
        rc = replaceDamaged(path);
    }
    if (rc == SQLITE_OK) {
        path_ = path;
        return true;
    }
    // The values of a store we may not write are still the player's: read what we can.
    Salvage readable = rc == SQLITE_BUSY ? Salvage{} : salvage(path);
    return runInMemory(path, sqlite3_errstr(rc), readable.rows);
}

void SettingsStore::close() {
    closeDatabase();
    lazyOpen_ = true;
}

int SettingsStore::openDatabase(const std::string& path) {
    int rc =
        sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_busy_timeout(db_, kLockWaitMs);
        rc = sqlite3_exec(db_, kLockSql, nullptr, nullptr, nullptr);
    }
    // SQLite opens a file it may not write for reading only, without an error.
    if (rc == SQLITE_OK && sqlite3_db_readonly(db_, "main") == 1) {
        rc = SQLITE_READONLY;
    }
    if (rc == SQLITE_OK) {
        rc = quickCheck(db_);
    }
    if (rc == SQLITE_OK) {
        rc = sqlite3_exec(db_, kSetupSql, nullptr, nullptr, nullptr);
    }
    if (rc == SQLITE_OK) {
        rc = prepareStatements();
    }
    if (rc != SQLITE_OK) {
        closeDatabase();
    }
    return rc;
}

int SettingsStore::prepareStatements() {
    int rc = sqlite3_prepare_v3(db_, kSelectSql, -1, SQLITE_PREPARE_PERSISTENT, &select_, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_prepare_v3(db_, kUpsertSql, -1, SQLITE_PREPARE_PERSISTENT, &upsert_, nullptr);
    }
    return rc;
}

void SettingsStore::closeDatabase() {
    sqlite3_finalize(select_);
    sqlite3_finalize(upsert_);
    select_ = nullptr;
    upsert_ = nullptr;
    sqlite3_close_v2(db_);
    db_ = nullptr;
    path_.clear();
    inMemory_ = false;
}

int SettingsStore::replaceDamaged(const std::string& path) {
    Salvage kept = salvage(path);
    std::string aside = freeAsideName(path);
    std::error_code error;
    fs::rename(path, aside, error);
    // A write-ahead log belongs to the file it was written for; replayed onto the fresh store it
    // would bring the damage back, so it goes aside with its database.
    if (exists(path + kWalSuffix)) {
        std::error_code ignored;
        fs::rename(path + kWalSuffix, aside + kWalSuffix, ignored);
    }
    std::error_code ignored;
    fs::remove(path + kShmSuffix, ignored);
    if (error) {
        Log::print("%s: cannot rename %s: %s", kMovedAsideLog, path.c_str(),
                   error.message().c_str());
        return SQLITE_CANTOPEN;
    }
    int rc = openDatabase(path);
    if (rc == SQLITE_OK && !insertRows(kept.rows)) {
        rc = sqlite3_extended_errcode(db_);
        closeDatabase();
    }
    Log::print("%s: %s -> %s; %zu keys kept, %s", kMovedAsideLog, path.c_str(), aside.c_str(),
               rc == SQLITE_OK ? kept.rows.size() : 0, kept.lost().c_str());
    return rc;
}

bool SettingsStore::runInMemory(const std::string& file, const char* reason,
                                const std::vector<Row>& rows) {
    closeDatabase();
    int rc = openDatabase(kMemoryPath);
    if (rc != SQLITE_OK || !insertRows(rows)) {
        Log::print("settings store: cannot even hold values in memory: %s", sqlite3_errstr(rc));
        closeDatabase();
        return false;
    }
    inMemory_ = true;
    Log::print("%s: cannot use %s (%s); %zu values read from it, this run's changes stay in memory",
               kNotKeptLog, file.empty() ? "a file" : file.c_str(), reason, rows.size());
    return false;
}

bool SettingsStore::insertRows(const std::vector<Row>& rows) {
    if (rows.empty()) {
        return true;
    }
    // One transaction: carrying a whole store over costs one commit, not one per key.
    bool ok = sqlite3_exec(db_, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK;
    for (const Row& row : rows) {
        if (!ok) {
            break;
        }
        sqlite3_bind_text(upsert_, 1, row.key.data(), static_cast<int>(row.key.size()),
                          SQLITE_STATIC);
        sqlite3_bind_value(upsert_, 2, row.value.get());
        ok = sqlite3_step(upsert_) == SQLITE_DONE;
        reset(upsert_);
    }
    ok =
        sqlite3_exec(db_, ok ? "COMMIT" : "ROLLBACK", nullptr, nullptr, nullptr) == SQLITE_OK && ok;
    return ok;
}

bool SettingsStore::ensureOpen() {
    if (!db_ && lazyOpen_) {
        open(FileUtils::getInstance().getWritablePath() + kFileName);
    }
    return db_ != nullptr;
}

bool SettingsStore::findValue(const std::string& key) {
    if (!ensureOpen()) {
        return false;
    }
    sqlite3_bind_text(select_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    int rc = sqlite3_step(select_);
    if (rc == SQLITE_ROW) {
        return true;
    }
    if (rc != SQLITE_DONE) {
        Log::print("settings store: cannot read %s: %s", key.c_str(), sqlite3_errmsg(db_));
    }
    reset(select_);
    return false;
}

void SettingsStore::reset(sqlite3_stmt* statement) {
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
}

bool SettingsStore::getBoolForKey(const std::string& key, bool defaultValue) {
    if (!findValue(key)) {
        return defaultValue;
    }
    bool value = sqlite3_column_type(select_, 0) == SQLITE_INTEGER
                     ? sqlite3_column_int64(select_, 0) != 0
                     : defaultValue;
    reset(select_);
    return value;
}

int SettingsStore::getIntegerForKey(const std::string& key, int defaultValue) {
    if (!findValue(key)) {
        return defaultValue;
    }
    int value = defaultValue;
    if (sqlite3_column_type(select_, 0) == SQLITE_INTEGER) {
        sqlite3_int64 stored = sqlite3_column_int64(select_, 0);
        if (stored >= INT_MIN && stored <= INT_MAX) {
            value = static_cast<int>(stored);
        }
    }
    reset(select_);
    return value;
}

std::string SettingsStore::getStringForKey(const std::string& key,
                                           const std::string& defaultValue) {
    if (!findValue(key)) {
        return defaultValue;
    }
    std::string value = defaultValue;
    if (sqlite3_column_type(select_, 0) == SQLITE_TEXT) {
        const unsigned char* text = sqlite3_column_text(select_, 0);
        value.assign(reinterpret_cast<const char*>(text),
                     static_cast<std::size_t>(sqlite3_column_bytes(select_, 0)));
    }
    reset(select_);
    return value;
}

bool SettingsStore::hasKey(const std::string& key) {
    if (!findValue(key)) {
        return false;
    }
    reset(select_);
    return true;
}

template <class BindValue>
void SettingsStore::write(const std::string& key, BindValue bindValue) {
    if (!ensureOpen()) {
        return;
    }
    for (int attempt = 0; attempt < 2; ++attempt) {
        sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        bindValue(upsert_);
        if (commitWrite()) {
            return;
        }
        if (inMemory_) {
            break;
        }
        moveToMemory(key);
    }
    Log::print("settings store: cannot write %s even in memory", key.c_str());
}

bool SettingsStore::commitWrite() {
    bool ok = sqlite3_step(upsert_) == SQLITE_DONE;
    reset(upsert_);
    return ok;
}

void SettingsStore::moveToMemory(const std::string& key) {
    std::string reason = std::string("writing ") + key + " failed: " + sqlite3_errmsg(db_);
    std::string file = path_;
    std::vector<Row> rows;
    readReachableRows(db_, rows);
    runInMemory(file, reason.c_str(), rows);
}

void SettingsStore::setBoolForKey(const std::string& key, bool value) {
    setIntegerForKey(key, value ? 1 : 0);
}

void SettingsStore::setIntegerForKey(const std::string& key, int value) {
    write(key, [value](sqlite3_stmt* statement) { sqlite3_bind_int(statement, 2, value); });
}

void SettingsStore::setStringForKey(const std::string& key, const std::string& value) {
    write(key, [&value](sqlite3_stmt* statement) {
        sqlite3_bind_text(statement, 2, value.data(), static_cast<int>(value.size()),
                          SQLITE_STATIC);
    });
}

}  // namespace nubo

#include "engine/storage/SettingsStore.h"

#include <sqlite3.h>

#include <climits>
#include <filesystem>
#include <system_error>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace nubo {
namespace {

namespace fs = std::filesystem;

constexpr const char* kWalSuffix = "-wal";
constexpr const char* kShmSuffix = "-shm";
constexpr int kBusyTimeoutMs = 2000;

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
        Log::print("settings store: empty path");
        return false;
    }
    int rc = openDatabase(path);
    if (isUnreadable(rc)) {
        moveAside(path);
        rc = openDatabase(path);
    }
    if (rc != SQLITE_OK) {
        Log::print("settings store: cannot open %s: %s", path.c_str(), sqlite3_errstr(rc));
        return false;
    }
    path_ = path;
    return true;
}

void SettingsStore::close() {
    closeDatabase();
    lazyOpen_ = true;
}

int SettingsStore::openDatabase(const std::string& path) {
    int rc =
        sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_busy_timeout(db_, kBusyTimeoutMs);
        rc = sqlite3_exec(db_, kLockSql, nullptr, nullptr, nullptr);
    }
    if (rc == SQLITE_OK) {
        rc = quickCheck(db_);
    }
    if (rc == SQLITE_OK) {
        rc = sqlite3_exec(db_, kSetupSql, nullptr, nullptr, nullptr);
    }
    if (rc == SQLITE_OK) {
        rc = sqlite3_prepare_v3(db_, kSelectSql, -1, SQLITE_PREPARE_PERSISTENT, &select_, nullptr);
    }
    if (rc == SQLITE_OK) {
        rc = sqlite3_prepare_v3(db_, kUpsertSql, -1, SQLITE_PREPARE_PERSISTENT, &upsert_, nullptr);
    }
    if (rc != SQLITE_OK) {
        closeDatabase();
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
}

void SettingsStore::moveAside(const std::string& path) {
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
    } else {
        Log::print("%s: %s -> %s", kMovedAsideLog, path.c_str(), aside.c_str());
    }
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

bool SettingsStore::bindKeyForWrite(const std::string& key) {
    if (!ensureOpen()) {
        return false;
    }
    sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    return true;
}

void SettingsStore::commitWrite(const std::string& key) {
    if (sqlite3_step(upsert_) != SQLITE_DONE) {
        Log::print("settings store: cannot write %s: %s", key.c_str(), sqlite3_errmsg(db_));
    }
    reset(upsert_);
}

void SettingsStore::setBoolForKey(const std::string& key, bool value) {
    setIntegerForKey(key, value ? 1 : 0);
}

void SettingsStore::setIntegerForKey(const std::string& key, int value) {
    if (bindKeyForWrite(key)) {
        sqlite3_bind_int(upsert_, 2, value);
        commitWrite(key);
    }
}

void SettingsStore::setStringForKey(const std::string& key, const std::string& value) {
    if (bindKeyForWrite(key)) {
        sqlite3_bind_text(upsert_, 2, value.data(), static_cast<int>(value.size()), SQLITE_STATIC);
        commitWrite(key);
    }
}

}  // namespace nubo

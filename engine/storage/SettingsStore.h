#pragma once

#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace nubo {

// The game's key-value settings, kept across runs in one SQLite file. Every setter is its own
// committed transaction, so a value whose setter has returned survives the process being killed.
// Values keep their SQLite storage class: booleans and integers are stored as integers, strings
// as text. Reading a value of another class than asked gives the default, except that an integer
// read as a boolean is true when non-zero.
class SettingsStore {
public:
    static constexpr const char* kFileName = "settings.db";
    static constexpr const char* kCorruptSuffix = ".corrupt";
    // The start of the one log line written when an unreadable file is moved aside.
    static constexpr const char* kMovedAsideLog = "settings store unreadable, moved aside";

    // The process-wide store; it opens the writable folder's settings file on first use.
    static SettingsStore& getInstance();

    SettingsStore() = default;
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // Opens the store at path, closing any store open before. A file that is not a readable
    // database is renamed aside and a fresh store is created in its place.
    bool open(const std::string& path);
    // Closes the file; the next use opens the default file again.
    void close();
    bool isOpen() const { return db_ != nullptr; }
    const std::string& path() const { return path_; }

    bool getBoolForKey(const std::string& key, bool defaultValue = false);
    int getIntegerForKey(const std::string& key, int defaultValue = 0);
    std::string getStringForKey(const std::string& key, const std::string& defaultValue = "");
    void setBoolForKey(const std::string& key, bool value);
    void setIntegerForKey(const std::string& key, int value);
    void setStringForKey(const std::string& key, const std::string& value);
    bool hasKey(const std::string& key);

private:
    bool ensureOpen();
    // Returns an SQLite result code; the store is left closed unless it is SQLITE_OK.
    int openDatabase(const std::string& path);
    void closeDatabase();
    void moveAside(const std::string& path);
    // Runs the lookup statement for key; when it returns true, the value is the statement's
    // first column until reset() is called.
    bool findValue(const std::string& key);
    void reset(sqlite3_stmt* statement);
    // Each write binds the key, then its value as the second parameter, then commits.
    bool bindKeyForWrite(const std::string& key);
    void commitWrite(const std::string& key);

    sqlite3* db_ = nullptr;
    sqlite3_stmt* select_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    std::string path_;
    // True until open() is called and again after close(): the next use opens the default file.
    // A failed open clears it, so that every later call does not retry and log again.
    bool lazyOpen_ = true;
};

}  // namespace nubo

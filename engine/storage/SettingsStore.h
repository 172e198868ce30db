#pragma once

#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace nubo {

// The game's key-value settings, kept across runs in one SQLite file. Every setter is its own
// committed transaction, so a value whose setter has returned survives the process being killed.
// Values keep their SQLite storage class: booleans and integers are stored as integers, strings
// as text. Reading a value of another class than asked gives the default, except that an integer
// read as a boolean is true when non-zero.
//
// The store never strands the player. When its file cannot be opened or written (a read-only
// folder or file, a directory or a dangling link in its place, another process holding it past a
// short wait, a full disk), the run goes on with the values held in memory, seeded with whatever
// the file still lets us read, and one log line says that progress will not be kept. A damaged
// file gives up every key that can still be read to the fresh store that replaces it.
class SettingsStore {
public:
    static constexpr const char* kFileName = "settings.db";
    static constexpr const char* kCorruptSuffix = ".corrupt";
    // The start of the one log line written when an unreadable file is moved aside; it goes on
    // to count the keys carried into the fresh store and the damaged pages whose keys were lost.
    static constexpr const char* kMovedAsideLog = "settings store unreadable, moved aside";
    // The start of the one log line written when the run goes on in memory.
    static constexpr const char* kNotKeptLog = "settings store: progress will not be kept";
    // How long opening waits for another process that holds the file.
    static constexpr int kLockWaitMs = 200;

    // A key with its value, as carried from one file into another.
    struct Row;

    // The process-wide store; it opens the writable folder's settings file on first use.
    static SettingsStore& getInstance();

    SettingsStore() = default;
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // Opens the store at path, closing any store open before. A file that is not a readable
    // database is renamed aside and a fresh store, holding what could be read of it, is created
    // in its place. Returns whether values will be kept in the file; when not, the store is
    // still usable and holds its values in memory.
    bool open(const std::string& path);
    // Closes the file; the next use opens the default file again.
    void close();
    bool isOpen() const { return db_ != nullptr; }
    // Whether values set now are kept across runs (false while running in memory).
    bool keepsValues() const { return db_ != nullptr && !inMemory_; }
    // The file in use; empty while running in memory.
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
    int prepareStatements();
    void closeDatabase();
    // Reads what it can of a damaged file, moves it aside and opens a fresh store holding that.
    int replaceDamaged(const std::string& path);
    // Goes on in memory with the rows of `source` (when given), logging why the file is not used.
    bool runInMemory(const std::string& file, const char* reason, const std::vector<Row>& rows);
    bool insertRows(const std::vector<Row>& rows);
    // Runs the lookup statement for key; when it returns true, the value is the statement's
    // first column until reset() is called.
    bool findValue(const std::string& key);
    void reset(sqlite3_stmt* statement);
    // Binds the key, lets bindValue bind the value as the second parameter, then commits. A
    // write the file refuses moves the store to memory and is made there.
    template <class BindValue>
    void write(const std::string& key, BindValue bindValue);
    bool commitWrite();
    // After a failed write: carries every value over to memory so that the run goes on.
    void moveToMemory(const std::string& key);

    sqlite3* db_ = nullptr;
    sqlite3_stmt* select_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    std::string path_;
    bool inMemory_ = false;
    // True until open() is called and again after close(): the next use opens the default file.
    // A failed open clears it, so that every later call does not retry and log again.
    bool lazyOpen_ = true;
};

}  // namespace nubo

#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <map>
#include <string>

#include "engine/platform/TestTempDir.h"
#include "engine/storage/SettingsStore.h"
#include "game/dressup/CollectionManager.h"
#include "game/dressup/TrophyManager.h"
#include "game/frame/NuboData.h"
#include "game/steps/MapManager.h"

namespace nubo {

// Saved-progress tests run against the game's own settings store, opened on a fresh file in a
// temp folder, with every progress singleton back at its fresh-launch state.
class ProgressStoreTest : public ::testing::Test {
protected:
    // Each row of the file as "type:value", e.g. "integer:1", keyed by the setting's key.
    using Rows = std::map<std::string, std::string>;

    void SetUp() override {
        NuboData::getInstance().reset();
        MapManager::getInstance().reset();
        TrophyManager::getInstance().reset();
        CollectionManager::getInstance().reset();
        ASSERT_TRUE(store().open(path_));
    }
    void TearDown() override { store().close(); }

    static SettingsStore& store() { return SettingsStore::getInstance(); }

    // Closes the store so that everything written is in the file, reads the file with a
    // connection of its own, and opens the store on it again.
    Rows rows() {
        store().close();
        Rows result;
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(path_.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            sqlite3_stmt* select = nullptr;
            sqlite3_prepare_v2(db, "SELECT key, typeof(value), value FROM settings", -1, &select,
                               nullptr);
            while (select != nullptr && sqlite3_step(select) == SQLITE_ROW) {
                auto text = [select](int column) {
                    const unsigned char* value = sqlite3_column_text(select, column);
                    return value ? std::string(reinterpret_cast<const char*>(value)) : "";
                };
                result[text(0)] = text(1) + ":" + text(2);
            }
            sqlite3_finalize(select);
        }
        sqlite3_close(db);
        EXPECT_TRUE(store().open(path_));
        return result;
    }

    // Closes and opens the store again, so that what is read next comes from the file.
    void reopen() {
        store().close();
        ASSERT_TRUE(store().open(path_));
    }

    // Starts the store over on an empty file.
    void clearFile() {
        store().close();
        std::filesystem::remove(path_);
        ASSERT_TRUE(store().open(path_));
    }

    TestTempDir dir_;
    std::string path_ = dir_.file(SettingsStore::kFileName);
};

}  // namespace nubo

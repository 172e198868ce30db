#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/storage/SettingsStore.h"

namespace nubo::test {

// The ways a settings file can be out of reach for writing, each made for real in a folder:
// a read-only folder or file, a directory or a dangling link where the file should be, and a
// second instance holding the file.
struct UnusableStore {
    const char* name;
    // Whether the store's saved values (kSavedCoins, consent given) can still be read.
    bool savedValuesReadable;
    // Whether the case needs file permissions to hold, which they do not for the superuser.
    bool needsPermissions;
};

// The saved coins of the store each case starts from, where it has one.
constexpr int kSavedCoins = 7;

const std::vector<UnusableStore>& unusableStores();

// Makes `folder`'s settings file unusable as the case says; what it returns (the holder of the
// lock, or nothing) must live until the test has opened the store.
std::shared_ptr<SettingsStore> makeUnusable(const UnusableStore& store, const std::string& folder);

// Drops to an unprivileged user for its lifetime when the tests run as the superuser, for whom
// read-only files and folders would be writable; otherwise it does nothing.
class WithoutPrivileges {
public:
    WithoutPrivileges();
    ~WithoutPrivileges();
    WithoutPrivileges(const WithoutPrivileges&) = delete;
    WithoutPrivileges& operator=(const WithoutPrivileges&) = delete;

private:
    bool dropped_ = false;
};

// Gives back the permissions makeUnusable took, so that the folder can be removed.
void restorePermissions(const std::string& folder);

}  // namespace nubo::test

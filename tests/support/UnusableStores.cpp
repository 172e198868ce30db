/*
 * Makes settings files that cannot be written, for tests of how the store copes. A test takes a
 * case from the table, has makeUnusable() build it in a folder, and gives up superuser rights
 * while it opens the store if the case relies on permissions. restorePermissions() comes last,
 * once those rights are back.
 */
#include "support/UnusableStores.h"

#include <unistd.h>

#include <filesystem>

#include "engine/storage/SettingsStore.h"

namespace nubo::test {
namespace {

namespace fs = std::filesystem;

// The user and group that own nothing.
constexpr uid_t kNobody = 65534;

std::string storeIn(const std::string& folder) {
    return (fs::path(folder) / SettingsStore::kFileName).string();
}

void writeGoodStore(const std::string& path) {
    SettingsStore store;
    store.open(path);
    store.setIntegerForKey("coin", kSavedCoins);
    store.setBoolForKey("yinsi_agree", true);
}

// Everyone may enter and read; the case then takes away what it needs.
void openToAll(const std::string& folder) {
    fs::permissions(folder, fs::perms::all);
    // Temporary folders are often closed to other users, which would stop the unprivileged user on
    // the way down. For "/tmp/nubo-test-ab/case" this opens "nubo-test-ab" and leaves "/tmp"
    // alone.
    for (fs::path up = fs::path(folder).parent_path(); up != up.root_path();
         up = up.parent_path()) {
        if (up.filename().string().rfind("nubo-test-", 0) == 0) {
            fs::permissions(up, fs::perms::all);
        }
    }
}

}  // namespace

const std::vector<UnusableStore>& unusableStores() {
    // makeUnusable() picks its branch by these names, so a new entry needs a matching branch
    // there.
    static const std::vector<UnusableStore> stores = {
        {"ReadOnlyFolder", true, true},         {"ReadOnlyFile", true, true},
        {"DirectoryInItsPlace", false, false},  {"DanglingLinkInItsPlace", false, false},
        {"HeldBySecondInstance", false, false},
    };
    return stores;
}

std::shared_ptr<SettingsStore> makeUnusable(const UnusableStore& store, const std::string& folder) {
    fs::create_directories(folder);
    openToAll(folder);
    std::string path = storeIn(folder);
    std::string name = store.name;
    if (name == "ReadOnlyFolder") {
        // The store is written while the folder still allows it; the permissions go afterwards.
        writeGoodStore(path);
        // The execute bits stay because without them the file inside could not be reached even for
        // reading.
        fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec |
                                    fs::perms::group_read | fs::perms::group_exec |
                                    fs::perms::others_read | fs::perms::others_exec);
    } else if (name == "ReadOnlyFile") {
        writeGoodStore(path);
        fs::permissions(path,
                        fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    } else if (name == "DirectoryInItsPlace") {
        fs::create_directory(path);
    } else if (name == "DanglingLinkInItsPlace") {
        // The folder "gone" is never created, so opening through the link cannot create the file
        // either.
        fs::create_symlink(fs::path(folder) / "gone" / SettingsStore::kFileName, path);
    } else if (name == "HeldBySecondInstance") {
        writeGoodStore(path);
        auto holder = std::make_shared<SettingsStore>();
        holder->open(path);
        // The caller's pointer keeps this instance, and with it the open store, alive.
        return holder;
    }
    return nullptr;
}

void restorePermissions(const std::string& folder) {
    std::error_code ignored;
    // The folder comes first, since the file is reached through it. Errors are ignored because
    // some cases leave no file there.
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::permissions(storeIn(folder), fs::perms::owner_all, fs::perm_options::add, ignored);
}

WithoutPrivileges::WithoutPrivileges() {
    if (geteuid() == 0) {
        // The group goes first: once the user is dropped, the process may no longer switch to that
        // group. Only the effective ids change, which lets the destructor return to the superuser.
        dropped_ = setegid(kNobody) == 0 && seteuid(kNobody) == 0;
    }
}

WithoutPrivileges::~WithoutPrivileges() {
    // The user comes back first, so that the group is restored with superuser rights.
    if (dropped_) {
        (void)seteuid(0);
        (void)setegid(0);
    }
}

}  // namespace nubo::test

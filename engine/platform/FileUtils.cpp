/*
 * Turns file names into paths, reads files whole and settles where the game may write. The reading
 * methods go through fullPathForFilename(), which reports a miss, and that relies on findFile(),
 * which stays silent and also answers isFileExist(). Folders are stored with a trailing slash, so
 * paths are built by plain concatenation. The writable folder is separate from the lookup and is
 * worked out when first asked for.
 */
#include "engine/platform/FileUtils.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "engine/base/Log.h"
#include "engine/base/MissingLookups.h"

namespace nubo {
namespace {

namespace fs = std::filesystem;

constexpr const char* kWritableFolderName = "nubo";

// "data" becomes "data/" and "data/" stays as it is. An empty string would become "/", the root
// folder, so the setters turn empty paths away beforehand.
std::string withTrailingSlash(std::string dir) {
    if (dir.empty() || dir.back() != '/') {
        dir.push_back('/');
    }
    return dir;
}

// Folders do not count as files. The error_code overload answers false where the other one would
// throw, for example on an unreadable folder.
bool isRegularFile(const fs::path& path) {
    std::error_code error;
    return fs::is_regular_file(path, error);
}

// A variable that is set but empty counts as unset. With only HOME=/h the result is
// "/h/.local/share/nubo/"; with neither variable the same tail goes under the current directory.
std::string defaultWritablePath() {
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    if (dataHome && *dataHome) {
        return withTrailingSlash((fs::path(dataHome) / kWritableFolderName).string());
    }
    const char* home = std::getenv("HOME");
    fs::path base = home && *home ? fs::path(home) : fs::current_path();
    return withTrailingSlash((base / ".local" / "share" / kWritableFolderName).string());
}

// Binary mode keeps the bytes unchanged. A file that cannot be opened gives an empty container,
// the same as an empty file.
template <class Container>
Container readWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Container(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

FileUtils& FileUtils::getInstance() {
    static FileUtils instance;
    return instance;
}

// The current directory is taken once, at the first getInstance(); changing it later does not move
// the content root.
FileUtils::FileUtils() : contentRoot_(withTrailingSlash(fs::current_path().string())) {}

void FileUtils::setContentRoot(const std::string& dir) {
    if (dir.empty()) {
        Log::print("FileUtils: empty content root ignored");
        return;
    }
    contentRoot_ = withTrailingSlash(dir);
    // Remembered paths were built from the old root.
    found_.clear();
}

void FileUtils::addSearchPath(const std::string& path) {
    if (path.empty()) {
        Log::print("FileUtils: empty search path ignored");
        return;
    }
    searchPaths_.push_back(withTrailingSlash(path));
    found_.clear();
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    searchPaths_.clear();
    for (const std::string& path : paths) {
        addSearchPath(path);
    }
}

void FileUtils::clearSearchPaths() {
    searchPaths_.clear();
    found_.clear();
}

// With root "/game/", "img/" becomes "/game/img/", while "/shared/" is left alone.
std::string FileUtils::rootedUnderContent(const std::string& path) const {
    return fs::path(path).is_absolute() ? path : contentRoot_ + path;
}

std::string FileUtils::findFile(const std::string& name) const {
    if (name.empty()) {
        return "";
    }
    // An absolute name can only mean itself; joining it to a folder would silently drop the
    // folder anyway.
    if (fs::path(name).is_absolute()) {
        return isRegularFile(name) ? name : "";
    }
    // A remembered path is returned without looking at the disk again.
    if (auto it = found_.find(name); it != found_.end()) {
        return it->second;
    }
    std::string path = findUnderContent(name);
    if (!path.empty()) {
        // found_ is mutable and has no lock, so lookups must not run on several threads at once.
        found_.emplace(name, path);
        return path;
    }
    // The last resort is relative to the current directory and is not remembered.
    return isRegularFile(name) ? name : "";
}

std::string FileUtils::findUnderContent(const std::string& name) const {
    for (const std::string& searchPath : searchPaths_) {
        std::string candidate = rootedUnderContent(searchPath) + name;
        if (isRegularFile(candidate)) {
            return candidate;
        }
    }
    std::string underRoot = contentRoot_ + name;
    return isRegularFile(underRoot) ? underRoot : "";
}

std::string FileUtils::fullPathForFilename(const std::string& name) {
    std::string found = findFile(name);
    if (found.empty()) {
        MissingLookups::report(MissingLookups::Kind::File, name);
    }
    return found;
}

bool FileUtils::isFileExist(const std::string& name) const {
    return !findFile(name).empty();
}

std::vector<uint8_t> FileUtils::getDataFromFile(const std::string& name) {
    std::string path = fullPathForFilename(name);
    return path.empty() ? std::vector<uint8_t>() : readWhole<std::vector<uint8_t>>(path);
}

std::string FileUtils::getStringFromFile(const std::string& name) {
    std::string path = fullPathForFilename(name);
    return path.empty() ? std::string() : readWhole<std::string>(path);
}

std::string FileUtils::getWritablePath() {
    if (writablePath_.empty()) {
        // Going through the setter also creates the default folder, so a game that never asks for
        // the path leaves none behind.
        setWritablePath(defaultWritablePath());
    }
    return writablePath_;
}

void FileUtils::setWritablePath(const std::string& dir) {
    if (dir.empty()) {
        Log::print("FileUtils: empty writable path ignored");
        return;
    }
    std::string path = withTrailingSlash(dir);
    std::error_code error;
    // Creates missing parents too, and an existing folder is not an error.
    fs::create_directories(path, error);
    if (error) {
        Log::print("FileUtils: cannot create writable folder %s: %s", path.c_str(),
                   error.message().c_str());
    }
    writablePath_ = path;
}

}  // namespace nubo

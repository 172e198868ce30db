#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace nubo {

// Finds data files by name and knows the folder where the game may write. A name is tried under
// each search path in order, then under the content root, then as given; the first regular file
// found wins.
//
// The content does not change while the game runs, and its scenes ask for the same files again
// and again (every sprite for its picture), so where a relative name was found under the search
// paths or the content root is remembered until either is changed. A name not found there is
// looked for again every time, so a file that appears later is still found; files the game
// writes are asked for by their absolute paths, which are always looked at afresh.
class FileUtils {
public:
    static FileUtils& getInstance();

    // The folder that relative search paths and names are taken under (the runner's --content
    // folder). The current directory until set.
    void setContentRoot(const std::string& dir);
    const std::string& getContentRoot() const { return contentRoot_; }

    // Search paths are kept as given; a relative one is taken under the content root at lookup
    // time, so setting the root later still applies to it.
    void addSearchPath(const std::string& path);
    void setSearchPaths(const std::vector<std::string>& paths);
    void clearSearchPaths();
    const std::vector<std::string>& getSearchPaths() const { return searchPaths_; }

    // The full path of the first match, or "" (reported as a missing file) when there is none.
    std::string fullPathForFilename(const std::string& name);
    // The same, reporting nothing.
    std::string findFile(const std::string& name) const;
    bool isFileExist(const std::string& name) const;
    std::vector<uint8_t> getDataFromFile(const std::string& name);
    std::string getStringFromFile(const std::string& name);

    // Always ends with '/'; the folder is created when it does not exist yet.
    std::string getWritablePath();
    void setWritablePath(const std::string& dir);

private:
    FileUtils();

    std::string rootedUnderContent(const std::string& path) const;
    std::string findUnderContent(const std::string& name) const;

    std::string contentRoot_;
    std::vector<std::string> searchPaths_;
    std::string writablePath_;
    mutable std::unordered_map<std::string, std::string> found_;
};

}  // namespace nubo

#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace nubo {

// A fresh folder under the system temp folder, removed with everything in it at the end of the
// test.
class TestTempDir {
public:
    TestTempDir() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "nubo-test-XXXXXX").string();
        if (mkdtemp(pattern.data())) {
            path_ = pattern;
        }
    }
    ~TestTempDir() {
        std::error_code error;
        std::filesystem::remove_all(path_, error);
    }
    TestTempDir(const TestTempDir&) = delete;
    TestTempDir& operator=(const TestTempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string file(const std::string& relative) const { return (path_ / relative).string(); }

    // Writes a file (creating its folders) and returns its full path.
    std::string write(const std::string& relative, const std::string& contents) const {
        std::filesystem::path full = path_ / relative;
        std::filesystem::create_directories(full.parent_path());
        std::ofstream(full, std::ios::binary) << contents;
        return full.string();
    }

private:
    std::filesystem::path path_;
};

}  // namespace nubo

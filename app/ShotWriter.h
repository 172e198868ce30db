#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/render/Image.h"

namespace nubo {

// Writes a script's shots as PNG files on a thread of its own, in the order they were taken, so
// that the script goes on while a picture is deflated. What became of each shot is collected on
// the script's thread, which writes the log lines; nothing else is shared with the writer.
class ShotWriter {
public:
    struct Written {
        std::string path;
        int line = 0;       // the script line of the shot
        std::string error;  // empty once the file is written
    };

    ShotWriter() = default;
    // Writes whatever is still queued before it returns.
    ~ShotWriter();
    ShotWriter(const ShotWriter&) = delete;
    ShotWriter& operator=(const ShotWriter&) = delete;

    // Queues a copy of the picture's pixels for `path`.
    void write(const Image& picture, std::string path, int line);
    // The shots written since the last call, in the order they were taken; with `waitForAll`,
    // once every queued shot is written.
    std::vector<Written> collect(bool waitForAll);

private:
    static constexpr std::size_t kSpareBuffers = 2;

    struct Job {
        std::vector<std::uint8_t> pixels;
        int width = 0;
        int height = 0;
        bool opaque = false;
        std::string path;
        int line = 0;
    };

    static Written run(const Job& job);
    void work();
    // A buffer of an earlier shot, or a new one.
    std::vector<std::uint8_t> spareBuffer();

    std::mutex mutex_;
    std::condition_variable jobQueued_;
    std::condition_variable jobDone_;
    std::deque<Job> queue_;
    std::vector<Written> written_;
    // The pixel buffers of shots already written, for the next ones: copying into memory in use
    // is several times faster than into fresh pages. Never more than kSpareBuffers.
    std::vector<std::vector<std::uint8_t>> spare_;
    bool writing_ = false;
    bool stopping_ = false;
    // Started with the first shot: most runs take none.
    std::thread worker_;
};

}  // namespace nubo

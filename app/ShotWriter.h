#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/render/Texture.h"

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

    // A frame to capture a shot into, holding the memory of a shot already written when there
    // is one: copying into memory in use is several times faster than into fresh pages.
    Texture::Premultiplied spareFrame();
    // Queues the frame for `path`; the writer makes its pixels straight and writes them.
    void write(Texture::Premultiplied frame, std::string path, int line);
    // The shots written since the last call, in the order they were taken; with `waitForAll`,
    // once every queued shot is written.
    std::vector<Written> collect(bool waitForAll);

private:
    static constexpr std::size_t kSpareBuffers = 2;

    struct Job {
        Texture::Premultiplied frame;
        std::string path;
        int line = 0;
    };

    // Leaves the job's frame straight RGBA.
    static Written run(Job& job);
    void work();

    std::mutex mutex_;
    std::condition_variable jobQueued_;
    std::condition_variable jobDone_;
    std::deque<Job> queue_;
    std::vector<Written> written_;
    // The pixel buffers of shots already written, for the next ones; never more than
    // kSpareBuffers.
    std::vector<std::vector<std::uint8_t>> spare_;
    bool writing_ = false;
    bool stopping_ = false;
    // Started with the first shot: most runs take none.
    std::thread worker_;
};

}  // namespace nubo

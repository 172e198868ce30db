#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/render/Texture.h"

namespace nubo {

// Writes a script's shots as PNG files on threads of their own, so that the script goes on while
// a picture is deflated: shots taken in quick succession (a run drawing only at its shots takes
// them a few milliseconds apart) are deflated side by side, and a run ends waiting for about
// one shot, not for a queue of them. What became of each shot is collected on the script's
// thread, in the order the shots were taken, which writes the log lines; nothing else is shared
// with the writers.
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
    static constexpr std::size_t kMaxWriters = 3;

    struct Job {
        Texture::Premultiplied frame;
        std::string path;
        int line = 0;
        std::uint64_t taken = 0;  // the shot's place in the order they were taken
    };

    // Uses the job's frame up: its memory is left for the next shot, not its pixels.
    static Written run(Job& job);
    // A writer for a shot queued while every writer is busy, unless there are enough; false when
    // there is none at all to write the shot.
    bool enoughWriters();
    void work();
    // Files the shot as written, and hands on those that no earlier shot still holds back.
    void finish(std::uint64_t taken, Written written);

    std::mutex mutex_;
    std::condition_variable jobQueued_;
    std::condition_variable jobDone_;
    std::deque<Job> queue_;
    std::uint64_t taken_ = 0;
    // Written shots waiting for the earlier ones, by their place in the order.
    std::map<std::uint64_t, Written> finished_;
    std::uint64_t nextToHandOn_ = 0;
    std::vector<Written> written_;
    // The pixel buffers of shots already written, for the next ones; never more than
    // kSpareBuffers.
    std::vector<std::vector<std::uint8_t>> spare_;
    std::size_t writing_ = 0;
    std::size_t idle_ = 0;
    bool stopping_ = false;
    // Started as shots come: most runs take none.
    std::vector<std::thread> workers_;
};

}  // namespace nubo

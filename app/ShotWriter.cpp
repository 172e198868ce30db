/*
 * Passes frames from the script's thread to a few writer threads and gives the results back in
 * order. write() numbers and queues a job, work() takes it off and runs it with mutex_ released,
 * which lets writers encode side by side, and finish() sorts the result in. The queue, counters,
 * spare buffers and results are touched only under mutex_.
 */
#include "app/ShotWriter.h"

#include <bit>
#include <system_error>
#include <utility>

#include "engine/render/Image.h"
#include "engine/render/PngCodec.h"

namespace nubo {

ShotWriter::~ShotWriter() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    // The lock is released by now, since the workers need it to wake up, empty the queue and
    // leave.
    jobQueued_.notify_all();
    for (std::thread& worker : workers_) {
        worker.join();
    }
}

void ShotWriter::write(Texture::Premultiplied frame, std::string path, int line) {
    std::unique_lock lock(mutex_);
    Job job{std::move(frame), std::move(path), line, taken_++};
    if (!enoughWriters()) {
        // Without a thread the shot is written here and now.
        lock.unlock();
        Written written = run(job);
        lock.lock();
        finish(job.taken, std::move(written));
        return;
    }
    queue_.push_back(std::move(job));
    lock.unlock();
    jobQueued_.notify_one();
}

bool ShotWriter::enoughWriters() {
    // Asked before the new job is queued, so queue_ holds only the jobs ahead of it. With one idle
    // writer and an empty queue that writer will do; with one job already waiting it is spoken
    // for, and another thread is started.
    if (idle_ > queue_.size() || workers_.size() >= kMaxWriters) {
        return !workers_.empty();
    }
    try {
        workers_.emplace_back([this] { work(); });
    } catch (const std::system_error&) {
        // A thread that cannot be started matters only when there is no other writer.
        return !workers_.empty();
    }
    return true;
}

Texture::Premultiplied ShotWriter::spareFrame() {
    std::lock_guard lock(mutex_);
    if (spare_.empty()) {
        return {};
    }
    Texture::Premultiplied frame;
    // Only the buffer is passed on; the capture has to set the size and overwrite the old pixels.
    frame.argb = std::move(spare_.back());
    spare_.pop_back();
    return frame;
}

std::vector<ShotWriter::Written> ShotWriter::collect(bool waitForAll) {
    std::unique_lock lock(mutex_);
    if (waitForAll) {
        // writing_ is needed too, because a job leaves the queue before it is written.
        jobDone_.wait(lock, [this] { return queue_.empty() && writing_ == 0; });
    }
    return std::exchange(written_, {});
}

ShotWriter::Written ShotWriter::run(Job& job) {
    static_assert(std::endian::native == std::endian::little,
                  "cairo's words are written as the bytes a little-endian machine lays them in");
    Texture::Premultiplied& frame = job.frame;
    // Premultiplied pixels that are opaque are straight already: only the others are made so.
    const bool opaque = Image::isOpaque(frame.argb);
    if (!opaque) {
        Texture::straightenInPlace(frame.argb);
    }
    // The pixel order follows the same flag: opaque frames keep their B, G, R, A bytes,
    // straightened ones are passed as R, G, B, A.
    return {job.path, job.line,
            PngCodec::writeFile(job.path, frame.argb, frame.width, frame.height, opaque,
                                opaque ? PngCodec::PixelOrder::Bgra : PngCodec::PixelOrder::Rgba)};
}

void ShotWriter::work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        ++idle_;
        jobQueued_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        --idle_;
        // An empty queue after the wait means stopping_ is set; jobs still queued are written
        // first.
        if (queue_.empty()) {
            return;
        }
        Job job = std::move(queue_.front());
        queue_.pop_front();
        ++writing_;
        lock.unlock();
        Written written = run(job);
        lock.lock();
        if (spare_.size() < kSpareBuffers) {
            spare_.push_back(std::move(job.frame.argb));
        }
        finish(job.taken, std::move(written));
        --writing_;
        jobDone_.notify_all();
    }
}

// Call with mutex_ held. If shot 1 is done before shot 0, it waits in finished_; when 0 arrives,
// both move to written_ and nextToHandOn_ becomes 2.
void ShotWriter::finish(std::uint64_t taken, Written written) {
    finished_.emplace(taken, std::move(written));
    while (!finished_.empty() && finished_.begin()->first == nextToHandOn_) {
        written_.push_back(std::move(finished_.begin()->second));
        finished_.erase(finished_.begin());
        ++nextToHandOn_;
    }
}

}  // namespace nubo

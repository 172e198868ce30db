#include "app/ShotWriter.h"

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
    jobQueued_.notify_one();
    if (worker_.joinable()) {
        worker_.join();
    }
}

void ShotWriter::write(Texture::Premultiplied frame, std::string path, int line) {
    Job job{std::move(frame), std::move(path), line};
    if (!worker_.joinable()) {
        try {
            worker_ = std::thread([this] { work(); });
        } catch (const std::system_error&) {
            // Without a thread the shot is written here and now.
            Written written = run(job);
            std::lock_guard lock(mutex_);
            written_.push_back(std::move(written));
            return;
        }
    }
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(job));
    }
    jobQueued_.notify_one();
}

Texture::Premultiplied ShotWriter::spareFrame() {
    std::lock_guard lock(mutex_);
    if (spare_.empty()) {
        return {};
    }
    Texture::Premultiplied frame;
    frame.argb = std::move(spare_.back());
    spare_.pop_back();
    return frame;
}

std::vector<ShotWriter::Written> ShotWriter::collect(bool waitForAll) {
    std::unique_lock lock(mutex_);
    if (waitForAll) {
        jobDone_.wait(lock, [this] { return queue_.empty() && !writing_; });
    }
    return std::exchange(written_, {});
}

ShotWriter::Written ShotWriter::run(Job& job) {
    Texture::Premultiplied& frame = job.frame;
    Texture::straightenInPlace(frame.argb);
    return {job.path, job.line,
            PngCodec::writeFile(job.path, frame.argb.data(), frame.width, frame.height,
                                Image::isOpaque(frame.argb))};
}

void ShotWriter::work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        jobQueued_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (queue_.empty()) {
            return;
        }
        Job job = std::move(queue_.front());
        queue_.pop_front();
        writing_ = true;
        lock.unlock();
        Written written = run(job);
        lock.lock();
        written_.push_back(std::move(written));
        if (spare_.size() < kSpareBuffers) {
            spare_.push_back(std::move(job.frame.argb));
        }
        writing_ = false;
        jobDone_.notify_all();
    }
}

}  // namespace nubo

/*
 * Serialises the host's calls into the game with two locks. game_ is held while work runs, and
 * queueLock_ guards the queue for short moments. Where both are needed game_ is taken first, and a
 * new method must keep that order or risk a deadlock.
 */
#include "jni/FrameThread.h"

#include "engine/base/Log.h"

namespace nubo {

FrameThread& FrameThread::getInstance() {
    // Never freed: host threads may still call in while the process ends.
    static FrameThread* instance = new FrameThread();
    return *instance;
}

void FrameThread::runOrQueue(std::function<void()> work) {
    if (isFrameThread()) {
        // Recursive, so work inside a frame may come back here. The lock is still needed, since
        // runHeld may hold the game from another thread.
        std::lock_guard<std::recursive_mutex> held(game_);
        work();
        return;
    }
    std::lock_guard<std::mutex> locked(queueLock_);
    queue_.push_back(std::move(work));
}

void FrameThread::runFrame(const std::function<void()>& work) {
    std::lock_guard<std::recursive_mutex> held(game_);
    frameThread_.store(std::this_thread::get_id());
    runQueued();
    work();
}

void FrameThread::runStart(const std::function<void()>& work) {
    std::lock_guard<std::recursive_mutex> held(game_);
    frameThread_.store(std::this_thread::get_id());
    work();
}

void FrameThread::runHeld(const std::function<void()>& work) {
    std::lock_guard<std::recursive_mutex> held(game_);
    work();
}

void FrameThread::runQueued() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard<std::mutex> locked(queueLock_);
        // Swapping the queue out lets work run without queueLock_; anything queued meanwhile waits
        // for the next frame.
        batch.swap(queue_);
    }
    if (batch.empty()) {
        return;
    }
    // The log is the game's, written only with the game held.
    if (!queuedLogged_) {
        queuedLogged_ = true;
        Log::print("%s", kQueuedLog);
    }
    for (const auto& work : batch) {
        work();
    }
}

void FrameThread::reset() {
    std::lock_guard<std::recursive_mutex> held(game_);
    // A default id matches no running thread, so runOrQueue queues everything until the next
    // runStart or runFrame.
    frameThread_.store(std::thread::id());
    std::lock_guard<std::mutex> locked(queueLock_);
    queue_.clear();
}

std::size_t FrameThread::queued() const {
    std::lock_guard<std::mutex> locked(queueLock_);
    return queue_.size();
}

}  // namespace nubo

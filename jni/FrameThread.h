#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace nubo {

// The one thread the game runs on, as the host drives it. The engine and the game take no
// locks, so whatever the host calls on another thread (an advertisement callback from its
// network thread, a touch from its view thread) is queued here and run at the start of the next
// frame, in arrival order. The thread that starts the game or runs a frame is the frame-loop
// thread from then on; the game itself is held by one lock while it runs, so even a host that
// moves its loop to a new thread never runs two frames at once.
class FrameThread {
public:
    static constexpr const char* kQueuedLog =
        "jni: host call on another thread than the frame loop's: queued to the next frame";

    static FrameThread& getInstance();

    // On the frame-loop thread: runs work at once. On any other thread: queues it.
    void runOrQueue(std::function<void()> work);
    // Makes the calling thread the frame-loop thread, runs what was queued, then work; all with
    // the game held.
    void runFrame(const std::function<void()>& work);
    // Makes the calling thread the frame-loop thread and runs work with the game held; what is
    // queued waits for the first frame.
    void runStart(const std::function<void()>& work);
    // Runs work with the game held, on the calling thread, queuing nothing.
    void runHeld(const std::function<void()>& work);
    // Forgets the frame-loop thread and what is queued (the game has stopped).
    void reset();

    bool isFrameThread() const { return frameThread_.load() == std::this_thread::get_id(); }
    std::size_t queued() const;

private:
    FrameThread() = default;
    void runQueued();

    std::recursive_mutex game_;
    mutable std::mutex queueLock_;
    std::vector<std::function<void()>> queue_;
    std::atomic<std::thread::id> frameThread_{};
    bool queuedLogged_ = false;
};

}  // namespace nubo

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <ctime>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "app/LoopbackHttpServer.h"
#include "engine/network/HttpClient.h"

namespace nubo {
namespace {

constexpr int kDownloadsInFlight = 50;
// About the size of an app icon; at 256 bytes every 5 ms one takes a few hundred milliseconds.
constexpr std::size_t kIconBytes = 24 * 1024;

double threadCpuMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// The cost of one frame's poll() while fifty icon downloads trickle in from a slow server: each
// answer arrives in small pieces every few milliseconds, and each finished download is replaced
// at once, so most polls find some data to take in and about fifty stay in flight. The "max_ms"
// counter is the slowest single poll seen and "p99_ms" the 99th percentile; the frame budget allows
// at most 1 ms. On a loaded machine the wall-clock maximum also catches the odd preemption of the
// benchmark by the server's threads, so "max_cpu_ms" reports the slowest poll in CPU time spent
// by the polling thread itself: the frame's own network work.
void BM_PollWithFiftySlowDownloads(benchmark::State& state) {
    std::atomic<bool> stopping = false;
    LoopbackHttpServer server;
    server.routes().new_task_queue = [] { return new httplib::ThreadPool(kDownloadsInFlight + 8); };
    server.routes().Get("/slow", [&](const httplib::Request&, httplib::Response& res) {
        res.set_chunked_content_provider(
            "application/octet-stream", [&](size_t offset, httplib::DataSink& sink) {
                if (stopping || offset >= kIconBytes) {
                    sink.done();
                    return true;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
                std::string piece(256, 'x');
                return sink.write(piece.data(), piece.size());
            });
    });
    if (!server.start()) {
        state.SkipWithError("no loopback port");
        return;
    }
    HttpClient client;
    std::string url = server.baseUrl() + "/slow";
    // A finished download is replaced by a new one from its call-back, as the icon loader does.
    std::function<void(const HttpResponse&)> again = [&](const HttpResponse&) {
        if (!stopping) {
            client.get(url, "slow", again);
        }
    };
    for (int i = 0; i < kDownloadsInFlight; ++i) {
        client.get(url, "slow", again);
    }
    // Let every connection get established before measuring steady frames.
    for (int i = 0; i < 200; ++i) {
        client.poll();
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }

    std::vector<double> polls;
    polls.reserve(static_cast<std::size_t>(state.max_iterations));
    double slowestCpu = 0;
    for (auto _ : state) {
        auto begin = std::chrono::steady_clock::now();
        double cpuBegin = threadCpuMilliseconds();
        client.poll();
        slowestCpu = std::max(slowestCpu, threadCpuMilliseconds() - cpuBegin);
        std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - begin;
        polls.push_back(took.count());
        state.PauseTiming();
        std::this_thread::sleep_for(std::chrono::microseconds(200));
        state.ResumeTiming();
    }
    std::sort(polls.begin(), polls.end());
    if (!polls.empty()) {
        state.counters["max_ms"] = polls.back();
        state.counters["p99_ms"] = polls[polls.size() * 99 / 100];
    }
    state.counters["max_cpu_ms"] = slowestCpu;
    state.counters["in_flight"] = static_cast<double>(client.pendingCount());

    stopping = true;
    client.cancelAll();
    server.stop();
}
BENCHMARK(BM_PollWithFiftySlowDownloads)->Iterations(5000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace nubo

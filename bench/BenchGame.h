#pragma once

#include <memory>

namespace nubo {

class SimulatedHost;

// The game started on the built sample content with the simulated host answering its calls,
// the same whichever benchmarks ran before: a benchmark that runs alone and one that runs in
// the suite measure the same work, and no host call goes unanswered into a log line.
class BenchGame {
public:
    BenchGame();
    ~BenchGame();
    BenchGame(const BenchGame&) = delete;
    BenchGame& operator=(const BenchGame&) = delete;

private:
    std::unique_ptr<SimulatedHost> host_;
};

}  // namespace nubo

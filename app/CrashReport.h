#pragma once

#include <string_view>

namespace nubo {

// Prints what the run was doing when the process gets a crash signal (segmentation fault,
// abort, bus error, illegal instruction, arithmetic fault), then lets the signal end the
// process as it would have. The context is copied ahead of time because a signal handler may
// only write out bytes that already exist.
class CrashReport {
public:
    static constexpr std::size_t kMaxContext = 512;

    static void install();
    static void setContext(std::string_view context);
};

}  // namespace nubo

#include <climits>
#include <cstddef>
#include <cstdint>

// A fuzz target with a signed overflow on every input, built with the fuzz targets' flags. Its
// test expects the run to stop with the sanitizer's report: a fuzz build that merely printed
// undefined behaviour and went on would hide what the fuzzers find.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t*, std::size_t size) {
    [[maybe_unused]] static volatile int sink;
    int nearTheTop = INT_MAX - 1;
    sink = nearTheTop + static_cast<int>(size % 4) + 2;
    return 0;
}

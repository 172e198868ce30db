#include <malloc.h>

namespace nubo {
namespace {

// glibc raises its threshold for serving large blocks by mmap to the largest such block freed
// so far, so whether freeing a window-sized surface is a cheap heap free or a costly munmap
// would depend on which benchmarks ran before. Fixing the threshold at its default value, which
// also stops the raising, gives every benchmark the allocator of a fresh program, alone and in
// the suite.
constexpr int kMmapThresholdBytes = 128 * 1024;

const bool kFixed = mallopt(M_MMAP_THRESHOLD, kMmapThresholdBytes) == 1;

}  // namespace
}  // namespace nubo

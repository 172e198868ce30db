#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/base/AutoreleasePool.h"
#include "engine/layout/LayoutReader.h"
#include "fuzz/QuietFuzzLog.h"

// Feeds arbitrary bytes to the layout reader as both a node tree and a timeline: it must log
// and refuse, never crash.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    QuietFuzzLog quiet;
    std::string text(reinterpret_cast<const char*>(data), size);
    nubo::LayoutReader::createNodeFromString(text, "fuzz.csb");
    nubo::LayoutReader::createTimelineFromString(text, "fuzz.csb");
    nubo::AutoreleasePool::instance().drain();
    return 0;
}

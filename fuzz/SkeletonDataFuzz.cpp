#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/dragonbones/SkeletonData.h"
#include "fuzz/QuietFuzzLog.h"

// Feeds arbitrary bytes to the skeleton reader: it must log and refuse, never crash.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    QuietFuzzLog quiet;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    nubo::SkeletonData::loadText(text, "fuzz_ske.json");
    return 0;
}

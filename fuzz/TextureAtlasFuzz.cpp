#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/dragonbones/TextureAtlasData.h"
#include "fuzz/QuietFuzzLog.h"

// Feeds arbitrary bytes to the texture-atlas reader: it must log and refuse, never crash.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    QuietFuzzLog quiet;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    nubo::TextureAtlasData::loadText(text, "", "fuzz_tex.json");
    return 0;
}

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/dragonbones/Armature.h"
#include "fuzz/QuietFuzzLog.h"

namespace {

// One slot showing an image and one a mesh, both named "a", so that whatever region the fuzzed
// atlas gives them is placed and mapped.
const std::shared_ptr<const nubo::SkeletonData>& fuzzSkeleton() {
    static const auto skeleton = nubo::SkeletonData::loadText(
        R"({"armature": [{"name": "x", "bone": [{"name": "root"}],
            "slot": [{"name": "image", "parent": "root"}, {"name": "mesh", "parent": "root"}],
            "skin": [{"slot": [{"name": "image", "display": [{"name": "a"}]},
                {"name": "mesh", "display": [{"type": "mesh", "name": "a",
                    "vertices": [0, 0, 10, 0, 10, 10], "uvs": [0, 0, 1, 0, 1, 1],
                    "triangles": [0, 1, 2]}]}]}]}]})",
        "fuzz skeleton");
    return skeleton;
}

}  // namespace

// Feeds arbitrary bytes to the atlas reader and builds an armature on whatever loads: bad
// sizes, names, image paths and scales must be logged or refused, never crash.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    QuietFuzzLog quiet;
    std::string text(reinterpret_cast<const char*>(data), size);
    if (auto atlas = nubo::TextureAtlasData::loadText(text, "fuzz", "fuzz_tex.json")) {
        if (auto armature = nubo::Armature::build(fuzzSkeleton(), atlas)) {
            armature->bounds();
        }
    }
    return 0;
}

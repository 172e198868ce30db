#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/MissingLookups.h"
#include "engine/base/RefPtr.h"
#include "engine/particles/ParticleConfig.h"
#include "engine/particles/ParticleEmitter.h"
#include "fuzz/QuietFuzzLog.h"

// Feeds arbitrary bytes to the particle reader as a property list, then runs an emitter on what
// it read for a second of frames: whatever the numbers say, the reader clamps them into sizes
// that can be emitted, and nothing crashes or runs away.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    QuietFuzzLog quiet;
    std::string text(reinterpret_cast<const char*>(data), size);
    nubo::RefPtr<nubo::ParticleConfig> config =
        nubo::create<nubo::ParticleConfig>(nubo::ParticleConfig::Text{text, ""});
    if (config) {
        nubo::ParticleEmitter emitter(config->settings());
        for (int frame = 0; frame < 60; ++frame) {
            emitter.update(1.0f / 60);
        }
    }
    nubo::AutoreleasePool::instance().drain();
    // Texture names come from the input, and every missing one is remembered for strict runs.
    nubo::MissingLookups::clear();
    return 0;
}

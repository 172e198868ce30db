#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/particles/ParticleSettings.h"
#include "engine/render/Image.h"

namespace pugi {
class xml_document;
}

namespace nubo {

// A particle description loaded from an XML property list: its settings and its decoded
// texture. Made with nubo::create<ParticleConfig>(path) or
// create<ParticleConfig>(ParticleConfig::Text{xml, folder}).
//
// The texture comes from the embedded image data when there is any and it decodes, otherwise
// from the named file. The embedded data is what the artist's tool exported together with the
// settings, while the name often points at a file that was never shipped (or, in real exports,
// at a PNG name for embedded TIFF data), so the data is the better source of truth.
// A texture that is missing or undecodable costs one log line; the description still loads and
// its particles are drawn untextured.
class ParticleConfig : public Ref {
public:
    // A number outside its key's range: file, key, value, range, and the value used instead.
    static constexpr const char* kOutOfRangeLog =
        "ParticleConfig: %s: %s %g is outside %g to %g, %g used";

    // Maps a texture file name to a readable path; an empty result means it was not found.
    using TextureResolver = std::function<std::string(const std::string& name)>;

    // Description text held in memory; texture names are looked up in `folder` unless a
    // resolver is given (with neither, a named texture counts as missing).
    struct Text {
        std::string_view xml;
        std::string folder;
    };

    // Loads the description file at `path`; texture names are looked up beside it unless a
    // resolver is given.
    bool init(const std::string& path, TextureResolver resolver = {});
    bool init(const Text& text, TextureResolver resolver = {});

    const ParticleSettings& settings() const { return settings_; }
    // The decoded texture, or nullptr when the description has none that could be read.
    Image* texture() const { return texture_.get(); }

private:
    bool load(std::string_view xml, const std::string& folder, const std::string& label,
              const TextureResolver& resolver);
    bool readSettings(const pugi::xml_document& document, const std::string& label,
                      std::string& embeddedTexture);
    RefPtr<Image> decodeEmbedded(const std::string& base64, const std::string& label) const;
    RefPtr<Image> loadNamed(const std::string& folder, const std::string& label,
                            const TextureResolver& resolver) const;

    ParticleSettings settings_;
    RefPtr<Image> texture_;
};

}  // namespace nubo

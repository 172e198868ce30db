#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/dragonbones/TextureRegion.h"
#include "engine/math/Size.h"

namespace nubo {

// A texture atlas description (`X_tex.json`, or `X_texture_1.json` from older exports): the
// atlas image and the named rectangles packed in it. Immutable once loaded, so armatures built
// from it share it.
class TextureAtlasData {
public:
    // Loads `path`; the image path is resolved against the atlas file's folder. nullptr (after
    // one log line) when the file is missing or not an atlas.
    static std::shared_ptr<const TextureAtlasData> loadFile(const std::string& path);
    // Parses atlas text; `folder` is where its image path is relative to, `source` names the
    // text in log lines.
    static std::shared_ptr<const TextureAtlasData> loadText(std::string_view text,
                                                            std::string_view folder,
                                                            std::string_view source);

    const std::string& name() const { return name_; }
    // The atlas image, relative to the atlas file's folder joined onto it; empty when the file
    // names none or names one outside that folder.
    const std::string& imagePath() const { return imagePath_; }
    // The image size the file states; zero when it does not (older exports).
    Size imageSize() const { return imageSize_; }
    // Pixels per skeleton unit: a half-size atlas has 0.5.
    float scale() const { return scale_; }
    const TextureRegion* region(const std::string& regionName) const;
    std::size_t regionCount() const { return regions_.size(); }

private:
    std::string name_;
    std::string imagePath_;
    Size imageSize_;
    float scale_ = 1;
    std::unordered_map<std::string, TextureRegion> regions_;
};

}  // namespace nubo

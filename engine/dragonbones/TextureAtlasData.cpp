/*
 * Turns atlas JSON into an immutable lookup table from region name to rectangle, plus the path of
 * the image holding the pixels. loadFile only reads the text and works out the folder; loadText
 * does the parsing, so both entry points share the same checks. A null result means the document
 * as a whole was unusable, while a bad image path or an unnamed entry costs only that item.
 */
#include "engine/dragonbones/TextureAtlasData.h"

#include <filesystem>

#include "engine/base/Log.h"
#include "engine/dragonbones/DragonBonesJson.h"
#include "engine/dragonbones/DragonBonesLimits.h"

namespace nubo {

namespace {
// Sources arrive as string_view, which need not end in a null, hence %.*s with an int length
// before the pointer.
constexpr const char* kNotAnAtlasLog = "DragonBones: %.*s has no SubTexture list";
constexpr const char* kUnsafeImagePathLog =
    "DragonBones: %.*s names image %s outside its folder, ignored";

// The image path comes from data, so it may only name a file in or below the atlas's folder.
bool isContainedRelativePath(const std::filesystem::path& p) {
    if (p.empty() || p.has_root_path()) {
        return false;
    }
    // Compares whole path components, so "a..b.png" passes, while "a/../b.png" is refused even
    // though it would resolve inside the folder.
    for (const auto& part : p) {
        if (part == "..") {
            return false;
        }
    }
    return true;
}
}  // namespace

std::shared_ptr<const TextureAtlasData> TextureAtlasData::loadFile(const std::string& path) {
    std::string text;
    if (!DragonBonesJson::readFile(path, text)) {
        return nullptr;
    }
    // For "ui/hero.json" this is "ui", so an imagePath of "hero.png" becomes "ui/hero.png"; a bare
    // file name gives an empty folder and leaves the image path as written.
    std::string folder = std::filesystem::path(path).parent_path().string();
    return loadText(text, folder, path);
}

std::shared_ptr<const TextureAtlasData> TextureAtlasData::loadText(std::string_view text,
                                                                   std::string_view folder,
                                                                   std::string_view source) {
    rapidjson::Document doc;
    if (!DragonBonesJson::parse(text, source, doc) || !DragonBonesLimits::atlasFits(doc, source)) {
        return nullptr;
    }
    const rapidjson::Value* list = DragonBonesJson::array(doc, "SubTexture");
    if (!list) {
        Log::print(kNotAnAtlasLog, static_cast<int>(source.size()), source.data());
        return nullptr;
    }
    auto atlas = std::make_shared<TextureAtlasData>();
    atlas->name_ = DragonBonesJson::string(doc, "name");
    atlas->imageSize_ = {DragonBonesJson::number(doc, "width", 0),
                         DragonBonesJson::number(doc, "height", 0)};
    float scale = DragonBonesJson::number(doc, "scale", 1);
    // Zero or negative scales fall back to 1, so scale() is always positive.
    atlas->scale_ = scale > 0 ? scale : 1;

    std::string image = DragonBonesJson::string(doc, "imagePath");
    std::filesystem::path imagePath(image);
    if (isContainedRelativePath(imagePath)) {
        atlas->imagePath_ = (std::filesystem::path(folder) / imagePath).string();
    } else if (!image.empty()) {
        // Regions still load after this; only imagePath_ stays empty.
        Log::print(kUnsafeImagePathLog, static_cast<int>(source.size()), source.data(),
                   image.c_str());
    }

    for (const rapidjson::Value& entry : list->GetArray()) {
        TextureRegion r;
        r.name = DragonBonesJson::string(entry, "name");
        if (r.name.empty()) {
            continue;
        }
        r.x = DragonBonesJson::number(entry, "x", 0);
        r.y = DragonBonesJson::number(entry, "y", 0);
        // Clamped before the frame defaults below use it, so a width of -5 yields 0 for both.
        r.width = std::max(0.0f, DragonBonesJson::number(entry, "width", 0));
        r.height = std::max(0.0f, DragonBonesJson::number(entry, "height", 0));
        r.rotated = DragonBonesJson::flag(entry, "rotated", false);
        r.frameX = DragonBonesJson::number(entry, "frameX", 0);
        r.frameY = DragonBonesJson::number(entry, "frameY", 0);
        // An untrimmed entry's frame is the image itself.
        r.frameWidth = DragonBonesJson::number(entry, "frameWidth", r.width);
        r.frameHeight = DragonBonesJson::number(entry, "frameHeight", r.height);
        // With duplicate names the last entry wins, and regionCount() counts the name once.
        atlas->regions_.insert_or_assign(r.name, std::move(r));
    }
    return atlas;
}

// The pointer refers into the atlas, so the caller must keep the atlas alive while using it.
const TextureRegion* TextureAtlasData::region(const std::string& regionName) const {
    auto it = regions_.find(regionName);
    return it == regions_.end() ? nullptr : &it->second;
}

}  // namespace nubo

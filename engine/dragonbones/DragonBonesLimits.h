#pragma once

#include <rapidjson/document.h>

#include <string_view>

namespace nubo {

// The ranges a skeleton or atlas file must keep before anything is built from it, so that a
// damaged or hostile file is refused with one log line instead of sizing memory or pictures.
// A skeleton may nest at most kMaxDepth levels, no list may hold more than kMaxListLength
// entries and an armature at most kMaxBones bones and kMaxSlots slots. An atlas's sizes and
// rectangles lie within an image of at most Image::kMaxSide pixels a side.
class DragonBonesLimits {
public:
    static constexpr int kMaxDepth = 32;
    static constexpr unsigned kMaxListLength = 65536;
    static constexpr unsigned kMaxBones = 1024;
    static constexpr unsigned kMaxSlots = 1024;
    // File, member, what its range is.
    static constexpr const char* kRefusedLog = "DragonBones: %.*s: %s %s, file refused";

    static bool skeletonFits(const rapidjson::Value& document, std::string_view source);
    static bool atlasFits(const rapidjson::Value& document, std::string_view source);
};

}  // namespace nubo

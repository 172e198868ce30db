/*
 * Checks parsed skeleton and atlas documents against fixed limits before their contents are used.
 * Both entry points first walk the whole tree for depth and array length, then look at the members
 * particular to their kind: bone and slot counts for a skeleton, sizes and offsets for an atlas.
 * The first breach stops the check and logs one line with the source, the place and the broken
 * limit. Missing members and members of another type pass, because only size and range are judged
 * here.
 */
#include "engine/dragonbones/DragonBonesLimits.h"

#include <string>

#include "engine/base/Log.h"
#include "engine/render/Image.h"

namespace nubo {
namespace {

using Value = rapidjson::Value;

// Held as double so it compares directly with GetDouble() and can be negated for the frame
// offsets.
constexpr double kMaxSide = Image::kMaxSide;

// Always returns false, so a check can log and fail in one return statement.
bool refuse(std::string_view source, const std::string& member, const char* range) {
    Log::print(DragonBonesLimits::kRefusedLog, static_cast<int>(source.size()), source.data(),
               member.c_str(), range);
    return false;
}

// Finds the first value that nests too deeply or lists too much. The depth is bounded, so the
// recursion is too; the failing member's place is built on the way back out.
const char* shapeProblem(const Value& value, int depth, std::string& where) {
    // The root is depth 0, so a value at depth 32 still passes and one at 33 is refused before its
    // children are visited.
    if (depth > DragonBonesLimits::kMaxDepth) {
        return "nests more than 32 levels";
    }
    if (value.IsArray()) {
        if (value.Size() > DragonBonesLimits::kMaxListLength) {
            return "holds more than 65536 entries";
        }
        for (rapidjson::SizeType i = 0; i < value.Size(); ++i) {
            // Each level puts its own step in front of what the deeper ones wrote: "[2]" becomes
            // ".bone[2]", then "[0].bone[2]", then ".armature[0].bone[2]". `where` stays untouched
            // when nothing is wrong.
            if (const char* problem = shapeProblem(value[i], depth + 1, where)) {
                where = "[" + std::to_string(i) + "]" + where;
                return problem;
            }
        }
    } else if (value.IsObject()) {
        for (const auto& member : value.GetObject()) {
            if (const char* problem = shapeProblem(member.value, depth + 1, where)) {
                where = "." + std::string(member.name.GetString()) + where;
                return problem;
            }
        }
    }
    return nullptr;
}

bool shapeFits(const Value& document, std::string_view source) {
    std::string where;
    const char* problem = shapeProblem(document, 0, where);
    return !problem || refuse(source, "document" + where, problem);
}

// `parent` must be an object, which the callers check. A list of exactly `most` entries passes.
bool listFits(const Value& parent, const char* key, unsigned most, const std::string& where,
              std::string_view source, const char* range) {
    auto it = parent.FindMember(key);
    if (it == parent.MemberEnd() || !it->value.IsArray() || it->value.Size() <= most) {
        return true;
    }
    return refuse(source, where + "." + key, range);
}

bool armaturesFit(const Value& document, std::string_view source) {
    auto list = document.FindMember("armature");
    if (list == document.MemberEnd() || !list->value.IsArray()) {
        return true;
    }
    for (rapidjson::SizeType i = 0; i < list->value.Size(); ++i) {
        const Value& armature = list->value[i];
        std::string where = "armature[" + std::to_string(i) + "]";
        // Entries that are not objects are skipped, since FindMember may not be called on them.
        if (armature.IsObject() && (!listFits(armature, "bone", DragonBonesLimits::kMaxBones, where,
                                              source, "holds more than 1024 bones") ||
                                    !listFits(armature, "slot", DragonBonesLimits::kMaxSlots, where,
                                              source, "holds more than 1024 slots"))) {
            return false;
        }
    }
    return true;
}

// A number member, when it is there, lies in [low, high].
bool numberFits(const Value& parent, const char* key, double low, double high,
                const std::string& where, std::string_view source) {
    auto it = parent.FindMember(key);
    if (it == parent.MemberEnd() || !it->value.IsNumber()) {
        return true;
    }
    double value = it->value.GetDouble();
    // Both ends are allowed, so a side equal to the maximum passes.
    if (value >= low && value <= high) {
        return true;
    }
    std::string range = "is outside " + std::to_string(static_cast<long>(low)) + " to " +
                        std::to_string(static_cast<long>(high));
    // No dot is added here, unlike in listFits(): `where` is either empty or already ends in one,
    // giving "width" or "SubTexture[3].width".
    return refuse(source, where + key, range.c_str());
}

bool regionFits(const Value& region, const std::string& where, std::string_view source) {
    for (const char* key : {"x", "y", "width", "height", "frameWidth", "frameHeight"}) {
        if (!numberFits(region, key, 0, kMaxSide, where, source)) {
            return false;
        }
    }
    // Frame offsets may be negative, so their range is mirrored around zero, while positions and
    // sizes start at zero.
    for (const char* key : {"frameX", "frameY"}) {
        if (!numberFits(region, key, -kMaxSide, kMaxSide, where, source)) {
            return false;
        }
    }
    return true;
}

}  // namespace

bool DragonBonesLimits::skeletonFits(const Value& document, std::string_view source) {
    static_assert(
        kMaxDepth == 32 && kMaxListLength == 65536 && kMaxBones == 1024 && kMaxSlots == 1024,
        "the log lines name the limits");
    // The shape check runs first, so the armature loop meets only lists of bounded length. A
    // document that is no object passes, as armaturesFit() needs an object to search.
    return shapeFits(document, source) && (!document.IsObject() || armaturesFit(document, source));
}

bool DragonBonesLimits::atlasFits(const Value& document, std::string_view source) {
    if (!shapeFits(document, source)) {
        return false;
    }
    // Anything but an object is left for the reader to name.
    if (!document.IsObject()) {
        return true;
    }
    if (!numberFits(document, "width", 0, kMaxSide, "", source) ||
        !numberFits(document, "height", 0, kMaxSide, "", source)) {
        return false;
    }
    auto list = document.FindMember("SubTexture");
    if (list == document.MemberEnd() || !list->value.IsArray()) {
        return true;
    }
    for (rapidjson::SizeType i = 0; i < list->value.Size(); ++i) {
        const Value& region = list->value[i];
        // The place string ends in a dot, as numberFits() appends the key directly.
        if (region.IsObject() &&
            !regionFits(region, "SubTexture[" + std::to_string(i) + "].", source)) {
            return false;
        }
    }
    return true;
}

}  // namespace nubo

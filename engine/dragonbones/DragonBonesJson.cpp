/*
 * Reads files, parses them and fetches members from JSON whose types cannot be relied on. Each
 * typed getter goes through member(), which turns a missing key or a parent that is no object into
 * null, and then answers with null, the caller's fallback or an empty string when the type is
 * wrong. Getters therefore chain without checks, and only readFile() and parse() log.
 */
#include "engine/dragonbones/DragonBonesJson.h"

#include <rapidjson/error/en.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

#include "engine/base/Log.h"
#include "engine/base/MissingLookups.h"

namespace nubo {

namespace {
constexpr const char* kParseFailedLog = "DragonBones: %.*s is not valid JSON (%s at offset %zu)";
constexpr const char* kMissingFileLog = "DragonBones: cannot read %s";
}  // namespace

bool DragonBonesJson::parse(std::string_view text, std::string_view source,
                            rapidjson::Document& out) {
    // Iterative parsing: deeply nested input must not exhaust the stack.
    out.Parse<rapidjson::kParseIterativeFlag>(text.data(), text.size());
    if (out.HasParseError()) {
        Log::print(kParseFailedLog, static_cast<int>(source.size()), source.data(),
                   rapidjson::GetParseError_En(out.GetParseError()), out.GetErrorOffset());
        return false;
    }
    return true;
}

// Opened as binary so the bytes arrive unchanged. `out` is written only on success.
bool DragonBonesJson::readFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::print(kMissingFileLog, path.c_str());
        MissingLookups::report(MissingLookups::Kind::File, path);
        return false;
    }
    std::ostringstream buffer;
    buffer << in.rdbuf();
    out = buffer.str();
    return true;
}

// The object check must come first, since RapidJSON's FindMember asserts on any other type.
const rapidjson::Value* DragonBonesJson::member(const rapidjson::Value& parent, const char* key) {
    if (!parent.IsObject()) {
        return nullptr;
    }
    auto it = parent.FindMember(key);
    return it == parent.MemberEnd() ? nullptr : &it->value;
}

const rapidjson::Value* DragonBonesJson::object(const rapidjson::Value& parent, const char* key) {
    const rapidjson::Value* v = member(parent, key);
    return v && v->IsObject() ? v : nullptr;
}

const rapidjson::Value* DragonBonesJson::array(const rapidjson::Value& parent, const char* key) {
    const rapidjson::Value* v = member(parent, key);
    return v && v->IsArray() ? v : nullptr;
}

// Stricter than number() about booleans: `true` is no number here, although number() reads it as
// 1.
bool DragonBonesJson::hasNumber(const rapidjson::Value& parent, const char* key) {
    const rapidjson::Value* v = member(parent, key);
    return v && v->IsNumber() && std::isfinite(v->GetDouble());
}

float DragonBonesJson::number(const rapidjson::Value& parent, const char* key, float fallback) {
    const rapidjson::Value* v = member(parent, key);
    if (!v) {
        return fallback;
    }
    if (v->IsBool()) {
        return v->GetBool() ? 1.0f : 0.0f;
    }
    if (!v->IsNumber()) {
        return fallback;
    }
    double d = v->GetDouble();
    constexpr double kLimit = std::numeric_limits<float>::max();
    // Converting a double beyond float's range is undefined, so 1e39 gives the fallback instead of
    // a cast.
    return std::isfinite(d) && std::abs(d) <= kLimit ? static_cast<float>(d) : fallback;
}

// Goes through number(), so `true` gives 1 and fractions are cut toward zero: 2.7 becomes 2 and
// -2.7 becomes -2. Whole numbers above 16777216 may lose their last digits in the float, and the
// fallback takes the same route.
int DragonBonesJson::integer(const rapidjson::Value& parent, const char* key, int fallback) {
    float f = number(parent, key, static_cast<float>(fallback));
    // Clamped so that a fuzzed 1e30 cannot overflow the conversion.
    constexpr float kLimit = 1e9f;
    return static_cast<int>(std::clamp(f, -kLimit, kLimit));
}

bool DragonBonesJson::flag(const rapidjson::Value& parent, const char* key, bool fallback) {
    const rapidjson::Value* v = member(parent, key);
    if (v && v->IsBool()) {
        return v->GetBool();
    }
    if (v && v->IsNumber()) {
        // Any nonzero number counts as true, so 0.5 does as well as 1.
        return v->GetDouble() != 0;
    }
    return fallback;
}

std::string DragonBonesJson::string(const rapidjson::Value& parent, const char* key) {
    const rapidjson::Value* v = member(parent, key);
    // The explicit length keeps text after an embedded null character.
    return v && v->IsString() ? std::string(v->GetString(), v->GetStringLength()) : std::string();
}

}  // namespace nubo

/*
 * Turns an XML property list into particle settings and an optional texture. Both init() calls end
 * in load(), which parses the text, has readSettings() fill the settings and set the embedded
 * image data aside, and only then picks a texture: the embedded data first, the named file when
 * that gives nothing. Numbers go through one table that pairs a key with a setter and a range, so
 * a new numeric key needs one more row. A file that cannot be opened, broken XML or a missing
 * plist dictionary fails the load; a bad number or texture does not.
 */
#include "engine/particles/ParticleConfig.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>

#include "engine/base/Base64.h"
#include "engine/base/Gzip.h"
#include "engine/base/Log.h"
#include "engine/base/MissingLookups.h"

namespace nubo {
namespace {

constexpr const char* kKeyTextureFileName = "textureFileName";
constexpr const char* kKeyTextureImageData = "textureImageData";
constexpr const char* kKeyEmitterType = "emitterType";
constexpr int kEmitterTypeRadial = 1;

using NumberSetter = void (*)(ParticleSettings&, float);

// Clamping between plus and minus this leaves any finite float as it is, so keys without a range
// need no special case.
constexpr float kUnbounded = std::numeric_limits<float>::max();

// Values outside [low, high] are clamped into it with one log line. Only what sizes something
// is bounded: the particle count, lifespans, sizes and radii.
struct NumberKey {
    const char* key;
    NumberSetter set;
    float low = -kUnbounded;
    float high = kUnbounded;
};

// A lambda without captures converts to the plain function pointer in NumberKey, so the table can
// be constexpr. The member argument may be a path such as startColor.r.
#define NUBO_FLOAT_KEY(name, member)                             \
    {                                                            \
        name, [](ParticleSettings& s, float v) { s.member = v; } \
    }
#define NUBO_BOUNDED_KEY(name, member, low, high)                           \
    {                                                                       \
        name, [](ParticleSettings& s, float v) { s.member = v; }, low, high \
    }

// Numeric keys of the format and where they land. Integers and reals are both accepted for
// every key, since exporters write either.
constexpr NumberKey kNumberKeys[] = {
    {kKeyEmitterType,
     [](ParticleSettings& s, float v) {
         // Whatever does not round to 1, such as 0 or 2, selects gravity mode.
         s.mode = std::lround(v) == kEmitterTypeRadial ? ParticleSettings::Mode::Radial
                                                       : ParticleSettings::Mode::Gravity;
     }},
    {"maxParticles", [](ParticleSettings& s, float v) { s.maxParticles = int(std::lround(v)); }, 0,
     float(ParticleSettings::kMaxParticles)},
    {"blendFuncSource", [](ParticleSettings& s, float v) { s.blendSource = int(std::lround(v)); }},
    {"blendFuncDestination",
     [](ParticleSettings& s, float v) { s.blendDestination = int(std::lround(v)); }},
    NUBO_FLOAT_KEY("duration", duration),
    NUBO_BOUNDED_KEY("particleLifespan", lifespan, 0, ParticleSettings::kMaxLifespan),
    NUBO_BOUNDED_KEY("particleLifespanVariance", lifespanVariance, 0,
                     ParticleSettings::kMaxLifespan),
    NUBO_FLOAT_KEY("angle", angle),
    NUBO_FLOAT_KEY("angleVariance", angleVariance),
    NUBO_FLOAT_KEY("sourcePositionx", sourcePosition.x),
    NUBO_FLOAT_KEY("sourcePositiony", sourcePosition.y),
    NUBO_FLOAT_KEY("sourcePositionVariancex", sourcePositionVariance.x),
    NUBO_FLOAT_KEY("sourcePositionVariancey", sourcePositionVariance.y),
    NUBO_BOUNDED_KEY("startParticleSize", startSize, 0, ParticleSettings::kMaxSize),
    NUBO_BOUNDED_KEY("startParticleSizeVariance", startSizeVariance, 0, ParticleSettings::kMaxSize),
    NUBO_BOUNDED_KEY("finishParticleSize", finishSize, ParticleSettings::kSizeOfStart,
                     ParticleSettings::kMaxSize),
    NUBO_BOUNDED_KEY("finishParticleSizeVariance", finishSizeVariance, 0,
                     ParticleSettings::kMaxSize),
    NUBO_FLOAT_KEY("startColorRed", startColor.r),
    NUBO_FLOAT_KEY("startColorGreen", startColor.g),
    NUBO_FLOAT_KEY("startColorBlue", startColor.b),
    NUBO_FLOAT_KEY("startColorAlpha", startColor.a),
    NUBO_FLOAT_KEY("startColorVarianceRed", startColorVariance.r),
    NUBO_FLOAT_KEY("startColorVarianceGreen", startColorVariance.g),
    NUBO_FLOAT_KEY("startColorVarianceBlue", startColorVariance.b),
    NUBO_FLOAT_KEY("startColorVarianceAlpha", startColorVariance.a),
    NUBO_FLOAT_KEY("finishColorRed", finishColor.r),
    NUBO_FLOAT_KEY("finishColorGreen", finishColor.g),
    NUBO_FLOAT_KEY("finishColorBlue", finishColor.b),
    NUBO_FLOAT_KEY("finishColorAlpha", finishColor.a),
    NUBO_FLOAT_KEY("finishColorVarianceRed", finishColorVariance.r),
    NUBO_FLOAT_KEY("finishColorVarianceGreen", finishColorVariance.g),
    NUBO_FLOAT_KEY("finishColorVarianceBlue", finishColorVariance.b),
    NUBO_FLOAT_KEY("finishColorVarianceAlpha", finishColorVariance.a),
    NUBO_FLOAT_KEY("rotationStart", rotationStart),
    NUBO_FLOAT_KEY("rotationStartVariance", rotationStartVariance),
    NUBO_FLOAT_KEY("rotationEnd", rotationEnd),
    NUBO_FLOAT_KEY("rotationEndVariance", rotationEndVariance),
    NUBO_FLOAT_KEY("gravityx", gravity.x),
    NUBO_FLOAT_KEY("gravityy", gravity.y),
    NUBO_FLOAT_KEY("speed", speed),
    NUBO_FLOAT_KEY("speedVariance", speedVariance),
    NUBO_FLOAT_KEY("radialAcceleration", radialAcceleration),
    NUBO_FLOAT_KEY("radialAccelVariance", radialAccelerationVariance),
    NUBO_FLOAT_KEY("tangentialAcceleration", tangentialAcceleration),
    NUBO_FLOAT_KEY("tangentialAccelVariance", tangentialAccelerationVariance),
    NUBO_BOUNDED_KEY("maxRadius", startRadius, -ParticleSettings::kMaxSize,
                     ParticleSettings::kMaxSize),
    NUBO_BOUNDED_KEY("maxRadiusVariance", startRadiusVariance, 0, ParticleSettings::kMaxSize),
    NUBO_BOUNDED_KEY("minRadius", endRadius, -ParticleSettings::kMaxSize,
                     ParticleSettings::kMaxSize),
    NUBO_BOUNDED_KEY("minRadiusVariance", endRadiusVariance, 0, ParticleSettings::kMaxSize),
    NUBO_FLOAT_KEY("rotatePerSecond", rotatePerSecond),
    NUBO_FLOAT_KEY("rotatePerSecondVariance", rotatePerSecondVariance),
};

#undef NUBO_FLOAT_KEY
#undef NUBO_BOUNDED_KEY

// A number element's value: <real>, <integer>, or the booleans <true/> and <false/>.
bool readNumber(const pugi::xml_node& value, float& out) {
    // pugixml gives a null node an empty name, so a key with nothing after it ends up as not a
    // number.
    std::string_view type = value.name();
    if (type == "true" || type == "false") {
        out = type == "true" ? 1.0f : 0.0f;
        return true;
    }
    if (type != "real" && type != "integer") {
        return false;
    }
    const char* text = value.child_value();
    char* end = nullptr;
    double parsed = std::strtod(text, &end);
    while (end && (*end == ' ' || *end == '\t' || *end == '\r' || *end == '\n')) {
        ++end;
    }
    // With "12px" the end pointer stops at the p and the value is refused, as are inf and nan,
    // which strtod() itself accepts.
    if (end == text || *end != '\0' || !std::isfinite(parsed)) {
        return false;
    }
    out = static_cast<float>(parsed);
    return true;
}

float clampToRange(const NumberKey& entry, float value, const std::string& label) {
    // std::clamp returns a value inside the range unchanged, so a difference means it was outside:
    // a particleLifespan of -2 becomes 0 and is logged. NaN never gets here because readNumber()
    // refuses it.
    float clamped = std::clamp(value, entry.low, entry.high);
    if (clamped != value) {
        Log::print(ParticleConfig::kOutOfRangeLog, label.c_str(), entry.key, double(value),
                   double(entry.low), double(entry.high), double(clamped));
    }
    return clamped;
}

// Names from data must stay inside the folders they are looked up in.
bool nameStaysInside(const std::string& name) {
    std::filesystem::path path(name);
    // Joining a folder with an absolute name, or with one that has a different root name, drops
    // the folder altogether.
    if (path.empty() || path.is_absolute() || path.has_root_name()) {
        return false;
    }
    // Whole components are compared, so "fx..png" passes, while "a/../b.png" is refused although
    // it would end up inside.
    for (const std::filesystem::path& part : path) {
        if (part == "..") {
            return false;
        }
    }
    return true;
}

std::string fileInFolder(const std::string& folder, const std::string& name) {
    // Joined to an empty folder, the name would be looked up in the working directory.
    if (folder.empty()) {
        return {};
    }
    std::filesystem::path path = std::filesystem::path(folder) / name;
    std::error_code error;
    // The error_code overload does not throw, so a path that cannot be examined counts as not
    // found, the same as a missing file or a directory.
    return std::filesystem::is_regular_file(path, error) ? path.string() : std::string();
}

}  // namespace

bool ParticleConfig::init(const std::string& path, TextureResolver resolver) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        MissingLookups::report(MissingLookups::Kind::File, path);
        return false;
    }
    std::string xml((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (!load(xml, std::filesystem::path(path).parent_path().string(), path, resolver)) {
        MissingLookups::report(MissingLookups::Kind::Unreadable, path);
        return false;
    }
    return true;
}

bool ParticleConfig::init(const Text& text, TextureResolver resolver) {
    // There is no file to report here, so a failed load leaves only the log line, under a fixed
    // label.
    return load(text.xml, text.folder, "particle text", resolver);
}

bool ParticleConfig::load(std::string_view xml, const std::string& folder, const std::string& label,
                          const TextureResolver& resolver) {
    pugi::xml_document document;
    // load_buffer() parses its own copy, so the caller's text is not changed and need not outlive
    // the call.
    pugi::xml_parse_result parsed = document.load_buffer(xml.data(), xml.size());
    if (!parsed) {
        Log::print("ParticleConfig: %s is not XML: %s", label.c_str(), parsed.description());
        return false;
    }
    std::string embedded;
    if (!readSettings(document, label, embedded)) {
        return false;
    }
    if (!embedded.empty()) {
        texture_ = decodeEmbedded(embedded, label);
    }
    // Also reached when embedded data was present but gave no texture, so the named file is the
    // fallback for undecodable data.
    if (!texture_ && !settings_.textureFileName.empty()) {
        texture_ = loadNamed(folder, label, resolver);
    }
    return true;
}

bool ParticleConfig::readSettings(const pugi::xml_document& document, const std::string& label,
                                  std::string& embeddedTexture) {
    // A missing child is a null node that can itself be searched, so this one test covers a
    // missing plist and a missing dict.
    pugi::xml_node dict = document.child("plist").child("dict");
    if (!dict) {
        Log::print("ParticleConfig: %s is not a property list", label.c_str());
        return false;
    }
    std::string unreadable;
    // The dict is a flat run of siblings, each key followed by its value. Going from key to key
    // skips the values and passes over unknown keys without a log line.
    for (pugi::xml_node key = dict.child("key"); key; key = key.next_sibling("key")) {
        std::string_view name = key.child_value();
        // If a numeric key lacks its value, this is the next key element, which readNumber()
        // refuses; the loop still visits that key in its turn.
        pugi::xml_node value = key.next_sibling();
        if (name == kKeyTextureFileName) {
            settings_.textureFileName = value.child_value();
            continue;
        }
        if (name == kKeyTextureImageData) {
            embeddedTexture = value.child_value();
            continue;
        }
        for (const NumberKey& entry : kNumberKeys) {
            if (name != entry.key) {
                continue;
            }
            float number = 0;
            if (readNumber(value, number)) {
                // Applied in document order, so the later of two equal keys wins. A value that
                // cannot be read never reaches the setter, and the member keeps what it had.
                entry.set(settings_, clampToRange(entry, number, label));
            } else if (unreadable.empty()) {
                unreadable = name;
            }
            break;
        }
    }
    // One line names the first bad value; the rest of the description still applies.
    if (!unreadable.empty()) {
        Log::print("ParticleConfig: %s: %s is not a number, default kept", label.c_str(),
                   unreadable.c_str());
    }
    return true;
}

RefPtr<Image> ParticleConfig::decodeEmbedded(const std::string& base64,
                                             const std::string& label) const {
    std::optional<std::vector<std::uint8_t>> compressed = Base64::decode(base64);
    if (!compressed) {
        Log::print("ParticleConfig: %s: %s is not base64", label.c_str(), kKeyTextureImageData);
        return nullptr;
    }
    // Text that decodes to no bytes counts as no embedded texture, not as an error, so nothing is
    // logged and load() turns to the named file.
    if (compressed->empty()) {
        return nullptr;
    }
    std::string error;
    std::optional<std::vector<std::uint8_t>> bytes = Gzip::inflate(*compressed, error);
    if (!bytes) {
        Log::print("ParticleConfig: %s: %s: %s", label.c_str(), kKeyTextureImageData,
                   error.c_str());
        return nullptr;
    }
    return create<Image>(*bytes, label + " " + kKeyTextureImageData);
}

RefPtr<Image> ParticleConfig::loadNamed(const std::string& folder, const std::string& label,
                                        const TextureResolver& resolver) const {
    const std::string& name = settings_.textureFileName;
    // Checked ahead of the resolver too, so a resolver never sees an absolute name or one with a
    // ".." component.
    if (!nameStaysInside(name)) {
        Log::print("ParticleConfig: %s: texture name \"%s\" refused, it leaves its folder",
                   label.c_str(), name.c_str());
        return nullptr;
    }
    std::string path = resolver ? resolver(name) : fileInFolder(folder, name);
    if (path.empty()) {
        // Reports where the file was expected beside the description, even when a resolver did the
        // search, or the bare name when there is no folder.
        MissingLookups::report(
            MissingLookups::Kind::File,
            folder.empty() ? name : (std::filesystem::path(folder) / name).string());
        return nullptr;
    }
    return create<Image>(path);
}

}  // namespace nubo

/*
 * Decides which Java package and bridge class the library talks to, and builds class paths from
 * them. fromProperties() passes each setting through chosen(), which falls back to the default on
 * its own, so a bad package does not discard a good bridge name. The constructor is private and
 * checks nothing, which leaves that validation as the way in.
 */
#include "jni/HostPackage.h"

#include <algorithm>
#include <cctype>

#include "engine/base/Log.h"

namespace nubo {
namespace {

bool isIdentifierStart(char c) {
    // The cast matters: std::isalpha is undefined for a negative char other than EOF.
    return std::isalpha(static_cast<unsigned char>(c)) || c == '_' || c == '$';
}

bool isIdentifierPart(char c) {
    return isIdentifierStart(c) || std::isdigit(static_cast<unsigned char>(c));
}

// A configured value, or the default with a log line when the value is there but unusable.
std::string chosen(const std::optional<std::string>& value, bool (*valid)(std::string_view),
                   const char* property, const char* fallback) {
    // An unset property is normal and falls back without a log line.
    if (!value) {
        return fallback;
    }
    if (valid(*value)) {
        return *value;
    }
    Log::print("jni: %s=\"%s\" is not a Java name; using %s", property, value->c_str(), fallback);
    return fallback;
}

}  // namespace

HostPackage::HostPackage(std::string package, std::string bridge)
    : package_(std::move(package)), bridge_(std::move(bridge)) {}

HostPackage HostPackage::fromProperties(const std::optional<std::string>& package,
                                        const std::optional<std::string>& bridge) {
    return HostPackage(chosen(package, isPackageName, kPackageProperty, kDefaultPackage),
                       chosen(bridge, isClassName, kBridgeProperty, kDefaultBridge));
}

std::string HostPackage::classPath(std::string_view simpleName) const {
    std::string path = package_;
    std::replace(path.begin(), path.end(), '.', '/');
    return path + "/" + std::string(simpleName);
}

bool HostPackage::isClassName(std::string_view name) {
    return !name.empty() && isIdentifierStart(name.front()) &&
           std::all_of(name.begin(), name.end(), isIdentifierPart);
}

bool HostPackage::isPackageName(std::string_view name) {
    while (true) {
        std::size_t dot = name.find('.');
        // Checks one piece per round: "com.example" tests "com", then "example". An empty piece
        // fails, so "", ".a", "a..b" and "a." are all rejected.
        if (!isClassName(name.substr(0, dot))) {
            return false;
        }
        if (dot == std::string_view::npos) {
            return true;
        }
        // Skips the dot too; after a trailing dot this leaves an empty name, which the next round
        // refuses.
        name.remove_prefix(dot + 1);
    }
}

}  // namespace nubo

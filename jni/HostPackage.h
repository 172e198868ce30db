#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace nubo {

// The host application's package, which holds the bridge class, the four callback classes and
// the game's own native class. The host names it before it loads the library, through the
// system properties below; without them the defaults hold.
class HostPackage {
public:
    static constexpr const char* kPackageProperty = "nubo.host.package";
    static constexpr const char* kBridgeProperty = "nubo.host.bridge";
    static constexpr const char* kDefaultPackage = "org.nubo.host";
    static constexpr const char* kDefaultBridge = "NuboBridge";
    // The classes whose native methods the library implements.
    static constexpr const char* kGameClass = "NuboGame";
    static constexpr const char* kProbeClass = "NuboProbe";

    // A package in dotted form ("com.example.app") and a bridge class name; a value that is not
    // a Java package or class name is logged and the default is used instead.
    static HostPackage fromProperties(const std::optional<std::string>& package,
                                      const std::optional<std::string>& bridge);

    // "com/example/app/NAME", the form FindClass wants.
    std::string classPath(std::string_view simpleName) const;
    std::string bridgeClassPath() const { return classPath(bridge_); }
    const std::string& package() const { return package_; }

    // Java identifiers joined by dots (a package) or one identifier (a class).
    static bool isPackageName(std::string_view name);
    static bool isClassName(std::string_view name);

private:
    HostPackage(std::string package, std::string bridge);

    std::string package_;
    std::string bridge_;
};

}  // namespace nubo

#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace nubo {

#ifndef NUBO_DEFAULT_SERVER
#define NUBO_DEFAULT_SERVER "http://127.0.0.1:8080"
#endif

// Where the maker's server lives. The base address (scheme and host, optionally a port) comes from
// the runner's --server option, else from the NUBO_SERVER environment variable, else from the
// build's default; the request paths are fixed by the services that use it.
class NuboServerConfig {
public:
    static constexpr const char* kEnvironmentVariable = "NUBO_SERVER";
    static constexpr const char* kDefaultBaseUrl = NUBO_DEFAULT_SERVER;
    // The game's own package identifier, as the host and the app lists spell it.
    static constexpr const char* kGamePackage = "com.korvan.Veldoria.huawei";
    static constexpr const char* kLogBadServer = "server address ignored, not http(s)://host: %s";

    static NuboServerConfig& getInstance();

    // The runner passes the value of --server, or nothing when the option was not given. A value
    // that is not a plain http or https base address is logged and the next source is used.
    void configure(const std::optional<std::string>& commandLine);

    const std::string& baseUrl() const { return baseUrl_; }
    // The base address followed by a path and query that start with "/".
    std::string urlFor(std::string_view pathAndQuery) const;

    // The address without a trailing "/", or nothing when it is not scheme://host[:port].
    static std::optional<std::string> normalise(std::string_view address);

private:
    NuboServerConfig();

    std::string baseUrl_;
};

}  // namespace nubo

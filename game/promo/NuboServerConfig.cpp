/*
 * Settles the one base address that request URLs are built on. Candidates are tried in order,
 * command line before environment, and each must pass normalise; the built-in default is taken as
 * it stands. The constructor already runs configure without a command line, so an address is set
 * from first use, and a later configure call replaces it.
 */
#include "game/promo/NuboServerConfig.h"

#include <cctype>
#include <cstdlib>

#include "engine/base/Log.h"

namespace nubo {
namespace {

// Characters of a host name, an IPv4 or bracketed IPv6 address and a port. Anything else (a path,
// a query, user information, blanks) would let the setting change more than the server.
bool isHostCharacter(char c) {
    // isalnum is undefined for negative values, which a plain char can hold for bytes above 127,
    // hence the cast.
    return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == ':' ||
           c == '[' || c == ']';
}

std::optional<std::string> accepted(const char* source) {
    if (source == nullptr || *source == '\0') {
        return std::nullopt;
    }
    std::optional<std::string> address = NuboServerConfig::normalise(source);
    if (!address) {
        Log::print(NuboServerConfig::kLogBadServer, source);
    }
    return address;
}

}  // namespace

NuboServerConfig& NuboServerConfig::getInstance() {
    static NuboServerConfig* instance = new NuboServerConfig();
    return *instance;
}

NuboServerConfig::NuboServerConfig() {
    configure(std::nullopt);
}

void NuboServerConfig::configure(const std::optional<std::string>& commandLine) {
    std::optional<std::string> address = accepted(commandLine ? commandLine->c_str() : nullptr);
    if (!address) {
        address = accepted(std::getenv(kEnvironmentVariable));
    }
    baseUrl_ = address ? *address : kDefaultBaseUrl;
}

std::string NuboServerConfig::urlFor(std::string_view pathAndQuery) const {
    return baseUrl_ + std::string(pathAndQuery);
}

std::optional<std::string> NuboServerConfig::normalise(std::string_view address) {
    std::string_view host;
    // The match is case-sensitive; without one, host stays empty and the address is refused below.
    for (std::string_view prefix : {"http://", "https://"}) {
        if (address.substr(0, prefix.size()) == prefix) {
            host = address.substr(prefix.size());
        }
    }
    if (!host.empty() && host.back() == '/') {
        host.remove_suffix(1);
    }
    if (host.empty() || host.front() == ':') {
        return std::nullopt;
    }
    for (char c : host) {
        if (!isHostCharacter(c)) {
            return std::nullopt;
        }
    }
    return std::string(address.substr(0, address.size() - (address.back() == '/' ? 1 : 0)));
}

}  // namespace nubo

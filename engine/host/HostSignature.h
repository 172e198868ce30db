#pragma once

#include <optional>
#include <string_view>
#include <vector>

namespace nubo {

// The types a host method may take and give, in the host's notation: "I" integer, "Z" boolean,
// "Ljava/lang/String;" string, and "V" for no result.
enum class HostType { Void, Integer, Boolean, String };

// A host method's type signature, "(Ljava/lang/String;I)V", taken apart.
struct HostSignature {
    std::vector<HostType> parameters;
    HostType result = HostType::Void;

    // Nothing when the text is malformed or uses a type the host calls do not support.
    static std::optional<HostSignature> parse(std::string_view text);
};

}  // namespace nubo

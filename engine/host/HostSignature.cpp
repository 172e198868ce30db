/*
 * Parses a signature from left to right by cutting recognised types off the front of a view.
 * Parameters are read up to the closing parenthesis, then one result type must use up the rest.
 */
#include "engine/host/HostSignature.h"

namespace nubo {
namespace {

constexpr std::string_view kStringType = "Ljava/lang/String;";

// Reads one value type at the front of rest and removes it; nothing when it is not supported.
std::optional<HostType> takeValueType(std::string_view& rest) {
    // substr clamps to what is left, so a short remainder simply compares unequal.
    if (rest.substr(0, kStringType.size()) == kStringType) {
        rest.remove_prefix(kStringType.size());
        return HostType::String;
    }
    if (rest.empty() || (rest.front() != 'I' && rest.front() != 'Z')) {
        return std::nullopt;
    }
    HostType type = rest.front() == 'I' ? HostType::Integer : HostType::Boolean;
    rest.remove_prefix(1);
    return type;
}

}  // namespace

std::optional<HostSignature> HostSignature::parse(std::string_view text) {
    if (text.empty() || text.front() != '(') {
        return std::nullopt;
    }
    std::string_view rest = text.substr(1);
    HostSignature signature;
    while (!rest.empty() && rest.front() != ')') {
        std::optional<HostType> type = takeValueType(rest);
        if (!type) {
            return std::nullopt;
        }
        signature.parameters.push_back(*type);
    }
    // The text ended before a closing parenthesis, as in "(I".
    if (rest.empty()) {
        return std::nullopt;
    }
    rest.remove_prefix(1);
    if (rest == "V") {
        return signature;
    }
    // "V" is no value type, so "(V)I" fails above, and "()II" fails here on its leftover.
    std::optional<HostType> result = takeValueType(rest);
    if (!result || !rest.empty()) {
        return std::nullopt;
    }
    signature.result = *result;
    return signature;
}

}  // namespace nubo

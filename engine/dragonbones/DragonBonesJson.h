#pragma once

#include <rapidjson/document.h>

#include <string>
#include <string_view>

namespace nubo {

// Type-checked reads from the exported JSON. The exporters write `null`, `{}`, the string "NaN"
// and `false`/`0` where a number or a flag is expected, so every read checks the member's type
// and falls back to the format's default instead of trusting the file.
class DragonBonesJson {
public:
    // Parses `text`; on failure logs one line naming `source` and returns false.
    static bool parse(std::string_view text, std::string_view source, rapidjson::Document& out);
    // Reads a whole file; a missing file is logged and reported as a missing lookup.
    static bool readFile(const std::string& path, std::string& out);

    static const rapidjson::Value* object(const rapidjson::Value& parent, const char* key);
    static const rapidjson::Value* array(const rapidjson::Value& parent, const char* key);
    static float number(const rapidjson::Value& parent, const char* key, float fallback);
    static int integer(const rapidjson::Value& parent, const char* key, int fallback);
    static bool flag(const rapidjson::Value& parent, const char* key, bool fallback);
    static std::string string(const rapidjson::Value& parent, const char* key);
    // Whether `key` holds a usable number (not missing, null, "NaN" or another type).
    static bool hasNumber(const rapidjson::Value& parent, const char* key);

private:
    static const rapidjson::Value* member(const rapidjson::Value& parent, const char* key);
};

}  // namespace nubo

#include "game/promo/AppListReader.h"

#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>

#include <climits>
#include <cstdint>
#include <string>

namespace nubo {
namespace {

// The SAX events of one body. Containers that do not lead to the apps are skipped by counting
// their nesting; returning false ends the reading as soon as nothing more is needed.
class AppListHandler : public rapidjson::BaseReaderHandler<rapidjson::UTF8<>, AppListHandler> {
public:
    // Depths of the open containers that matter: the body, data, apps and one entry.
    enum Depth : int { kOutside, kBody, kData, kApps, kEntry };

    explicit AppListHandler(std::size_t maxEntries) : maxEntries_(maxEntries) {}

    AppListReader::Result result;
    // Set when the reading ended on purpose rather than on a syntax error.
    bool done = false;

    bool StartObject() { return begin(Kind::Object); }
    bool StartArray() { return begin(Kind::Array); }
    bool EndObject(rapidjson::SizeType) { return end(); }
    bool EndArray(rapidjson::SizeType) { return end(); }

    bool Key(const char* text, rapidjson::SizeType length, bool) {
        if (skipping_ == 0) {
            key_.assign(text, length);
        }
        return true;
    }

    bool String(const char* text, rapidjson::SizeType length, bool) {
        if (!begin(Kind::Scalar)) {
            return false;
        }
        if (std::string* field = stringField()) {
            field->assign(text, length);
        }
        return true;
    }
    bool Int(int value) { return integer(value); }
    bool Uint(unsigned value) {
        return value <= static_cast<unsigned>(INT_MAX) ? integer(static_cast<int>(value))
                                                       : Default();
    }
    // Every other value (null, booleans, wide or fractional numbers) is only a value.
    bool Default() { return begin(Kind::Scalar); }

private:
    enum class Kind { Object, Array, Scalar };
    // The entry's keys; each is taken from its first occurrence only, as a lookup would.
    enum Field : unsigned {
        kAppId,
        kAppName,
        kAppLink,
        kAppImage,
        kAcImage2,
        kAcImage1,
        kRecommend
    };

    bool stop(AppListReader::Outcome outcome) {
        result.outcome = outcome;
        done = true;
        return false;
    }

    // Enters a container the apps are reached through, or starts skipping one that is not.
    bool enter(Kind kind) {
        if (kind == Kind::Scalar) {
            return true;
        }
        if (skipping_ > 0 || !entering_) {
            ++skipping_;
        } else {
            ++depth_;
        }
        entering_ = false;
        return true;
    }

    // The first value under `key` leads on to the apps when it is of the wanted kind; of any
    // other kind it ends the reading with no apps. Other values are skipped.
    bool enterFirst(Kind kind, const char* key, Kind wanted, bool& seen) {
        if (key_ == key && !seen) {
            seen = true;
            if (kind != wanted) {
                return stop(AppListReader::Outcome::NoApps);
            }
            entering_ = true;
        }
        return enter(kind);
    }

    bool begin(Kind kind) {
        if (skipping_ > 0) {
            return enter(kind);
        }
        switch (depth_) {
            case kOutside:
                if (kind != Kind::Object) {
                    return stop(AppListReader::Outcome::NoApps);
                }
                entering_ = true;
                return enter(kind);
            case kBody:
                return enterFirst(kind, "data", Kind::Object, seenData_);
            case kData:
                return enterFirst(kind, "apps", Kind::Array, seenApps_);
            case kApps:
                if (result.entries.size() == maxEntries_) {
                    return stop(AppListReader::Outcome::Truncated);
                }
                if (kind == Kind::Object) {
                    result.entries.emplace_back(APP_TYPE{});
                    assigned_ = 0;
                    entering_ = true;
                } else {
                    result.entries.emplace_back(std::nullopt);
                }
                return enter(kind);
            default:
                // A value of the current entry: only its first occurrence of a key counts.
                field_ = claimField();
                return enter(kind);
        }
    }

    bool end() {
        if (skipping_ > 0) {
            --skipping_;
            return true;
        }
        const int closed = depth_--;
        switch (closed) {
            case kApps:
                return stop(AppListReader::Outcome::Complete);
            case kData:
            case kBody:
                return stop(AppListReader::Outcome::NoApps);
            default:
                return true;
        }
    }

    // The field the value under the current key fills, unless that key was seen before.
    std::optional<Field> claimField() {
        static constexpr const char* kKeys[] = {"app_id",      "app_name",  "app_link",
                                                "app_image",   "ac_image2", "ac_image1",
                                                "is_recommend"};
        for (unsigned i = 0; i < std::size(kKeys); ++i) {
            if (key_ == kKeys[i]) {
                const unsigned bit = 1u << i;
                if ((assigned_ & bit) != 0) {
                    return std::nullopt;
                }
                assigned_ |= bit;
                return static_cast<Field>(i);
            }
        }
        return std::nullopt;
    }

    APP_TYPE* entry() {
        return depth_ == kEntry && skipping_ == 0 && !result.entries.empty() &&
                       result.entries.back()
                   ? &*result.entries.back()
                   : nullptr;
    }

    std::string* stringField() {
        APP_TYPE* record = entry();
        if (!record || !field_) {
            return nullptr;
        }
        switch (*field_) {
            case kAppName:
                return &record->appName;
            case kAppLink:
                return &record->appLink;
            case kAppImage:
                return &record->appImage;
            case kAcImage2:
                return &record->acImage2;
            case kAcImage1:
                return &record->acImage1;
            default:
                return nullptr;
        }
    }

    bool integer(int value) {
        if (!begin(Kind::Scalar)) {
            return false;
        }
        APP_TYPE* record = entry();
        if (record && field_ == kAppId) {
            record->appId = value;
        } else if (record && field_ == kRecommend) {
            record->isRecommend = value != 0;
        }
        return true;
    }

    std::size_t maxEntries_;
    int depth_ = kOutside;
    int skipping_ = 0;
    // Set by begin() when the container that starts next is one to enter rather than skip.
    bool entering_ = false;
    bool seenData_ = false;
    bool seenApps_ = false;
    std::string key_;
    unsigned assigned_ = 0;
    std::optional<Field> field_;
};

}  // namespace

AppListReader::Result AppListReader::read(std::string_view body, std::size_t maxEntries) {
    AppListHandler handler(maxEntries);
    rapidjson::MemoryStream stream(body.data(), body.size());
    rapidjson::Reader reader;
    reader.Parse<rapidjson::kParseIterativeFlag>(stream, handler);
    if (!handler.done) {
        // A syntax error, or a body that ended before its apps did.
        return {};
    }
    return std::move(handler.result);
}

}  // namespace nubo

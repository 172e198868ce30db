/*
 * Turns a JSON layout document into a tree of scene nodes or a timeline of keyframe tracks. Each
 * creating call uses its own Reader, which parses the text, checks format and version, and then
 * builds from the document it holds. A path such as root.children[2].size is passed down so that a
 * problem is logged with its place. The first failure ends the whole build, so the caller gets a
 * complete result or nullptr. Listing a layout's pictures bypasses the Reader and its checks.
 */
#include "engine/layout/LayoutReader.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string_view>

#include "engine/base/Log.h"
#include "engine/base/MissingLookups.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"
#include "engine/widgets/ColorRect.h"
#include "engine/widgets/ScrollView.h"

namespace nubo {
namespace {

using Json = rapidjson::Value;

constexpr const char* kLogNotJson = "layout: %s is not JSON: %s (at byte %zu)";
constexpr const char* kLogBadLayout = "layout: %s: %s %s";

// Node types and the members that name them.
constexpr std::string_view kTypeNode = "node";
constexpr std::string_view kTypeSprite = "sprite";
constexpr std::string_view kTypeText = "text";
constexpr std::string_view kTypeBitmapText = "bitmapText";
constexpr std::string_view kTypeScroll = "scroll";
constexpr std::string_view kTypeRect = "rect";

constexpr std::string_view kDirectionVertical = "vertical";
constexpr std::string_view kDirectionHorizontal = "horizontal";
constexpr std::string_view kDirectionBoth = "both";

// Font names ending like this are files; others are installed font families.
constexpr std::string_view kFontFileEndings[] = {".ttf", ".otf", ".ttc"};

// The largest frame count taken: about three hours at 60 frames a second.
constexpr int kMaxFrameCount = 1 << 20;

// The size test has to come first: for a text shorter than the ending, the unsigned subtraction
// would wrap round.
bool endsWith(std::string_view text, std::string_view ending) {
    return text.size() >= ending.size() && text.substr(text.size() - ending.size()) == ending;
}

// Reads one layout document. The first problem is logged with the member's place in the
// document and stops the reading.
const Json* memberOf(const Json& object, const char* key) {
    // FindMember needs a JSON object, so callers check IsObject before they come here. A missing
    // key becomes nullptr, which lets them tell absent from wrong.
    auto it = object.FindMember(key);
    return it == object.MemberEnd() ? nullptr : &it->value;
}

// The pictures of the sprites at and below `value`, as far down as a tree is built; whatever is
// malformed is left for the build to report.
void collectPictures(const Json& value, int depth, std::vector<std::string>& pictures) {
    if (depth > LayoutReader::kMaxDepth || !value.IsObject()) {
        return;
    }
    const Json* type = memberOf(value, "type");
    const Json* image = memberOf(value, "image");
    if (type && type->IsString() && type->GetString() == kTypeSprite && image &&
        image->IsString() && image->GetStringLength() > 0) {
        // Repeats are kept: a picture used by three sprites is listed three times.
        pictures.emplace_back(image->GetString(), image->GetStringLength());
    }
    const Json* children = memberOf(value, "children");
    if (!children || !children->IsArray()) {
        return;
    }
    for (const Json& child : children->GetArray()) {
        collectPictures(child, depth + 1, pictures);
    }
}

// Serves a single document. parse must have returned true before buildRoot or buildTimeline is
// called, because both look up members of document_ without checking that it is an object.
class Reader {
public:
    explicit Reader(const std::string& source) : source_(source) {}

    bool parse(const std::string& text);
    Node* buildRoot();
    LayoutTimeline* buildTimeline();

private:
    // The answer is false in every case, so a reader can log and give up in one return statement;
    // methods that return a pointer ignore it and return nullptr.
    bool fail(const std::string& where, const char* problem) {
        Log::print(kLogBadLayout, source_.c_str(), where.c_str(), problem);
        return false;
    }

    // Each reader leaves `out` as it was when the member is absent and fails when it is there
    // with the wrong type or out of range.
    bool readString(const Json& object, const char* key, const std::string& where,
                    std::string& out);
    // Both low and high are themselves accepted.
    bool readInt(const Json& object, const char* key, const std::string& where, int& out, int low,
                 int high);
    bool readFloat(const Json& object, const char* key, const std::string& where, float& out);
    bool readBool(const Json& object, const char* key, const std::string& where, bool& out);
    bool readPair(const Json& object, const char* key, const std::string& where, Vec2& out);
    bool readColor(const Json& object, const char* key, const std::string& where, Color3B& out);

    // These two log nothing and answer nullopt instead, so that a member with two accepted forms,
    // such as scale, can be tried both ways before it fails.
    static std::optional<float> asFloat(const Json& value);
    static std::optional<Vec2> asPair(const Json& value);

    Node* buildNode(const Json& value, const std::string& where, int depth);
    Node* makeTyped(std::string_view type, const Json& value, const std::string& where);
    bool applyCommon(Node* node, std::string_view type, const Json& value,
                     const std::string& where);

    bool readTrack(const Json& value, const std::string& where, int frameCount, LayoutTrack& track);
    // convert turns a JSON value into an optional T, and expected completes the message "must be
    // ..." that is logged when it answers nullopt.
    template <class T, class Convert>
    bool readKeys(const Json& track, const char* key, const std::string& where, int frameCount,
                  std::vector<LayoutKeyframe<T>>& keys, const char* expected, Convert convert);

    // Not a copy: the string has to outlive the Reader. The creating functions meet this by
    // passing on their own parameter and keeping the Reader local.
    const std::string& source_;
    // Owns the parsed values; the Json references handed from method to method point into it and
    // are valid only as long as it is.
    rapidjson::Document document_;
};

bool Reader::parse(const std::string& text) {
    // Iterative parsing keeps deeply nested input off the stack.
    document_.Parse<rapidjson::kParseIterativeFlag>(text.data(), text.size());
    if (document_.HasParseError()) {
        Log::print(kLogNotJson, source_.c_str(),
                   rapidjson::GetParseError_En(document_.GetParseError()),
                   document_.GetErrorOffset());
        return false;
    }
    if (!document_.IsObject()) {
        return fail("document", "must be an object");
    }
    // An absent member is no error to readString, so the untouched default still has to pass the
    // comparison below. The version is handled in the same way.
    std::string format;
    if (!readString(document_, "format", "format", format)) {
        return false;
    }
    if (format != LayoutReader::kFormatName) {
        std::string expected = std::string("must be \"") + LayoutReader::kFormatName + "\"";
        return fail("format", expected.c_str());
    }
    int version = 0;
    if (!readInt(document_, "version", "version", version, 0, std::numeric_limits<int>::max())) {
        return false;
    }
    if (version != LayoutReader::kFormatVersion) {
        std::string expected = "must be " + std::to_string(LayoutReader::kFormatVersion);
        return fail("version", expected.c_str());
    }
    return true;
}

bool Reader::readString(const Json& object, const char* key, const std::string& where,
                        std::string& out) {
    const Json* value = memberOf(object, key);
    if (!value) {
        return true;
    }
    if (!value->IsString()) {
        return fail(where, "must be a string");
    }
    // The length is passed on so that a string containing a zero character is kept whole.
    out.assign(value->GetString(), value->GetStringLength());
    return true;
}

bool Reader::readInt(const Json& object, const char* key, const std::string& where, int& out,
                     int low, int high) {
    const Json* value = memberOf(object, key);
    if (!value) {
        return true;
    }
    // IsInt is false for 3.0 and for numbers beyond the range of int, so GetInt is only reached
    // when it is valid.
    if (!value->IsInt() || value->GetInt() < low || value->GetInt() > high) {
        return fail(where, "must be a whole number in range");
    }
    out = value->GetInt();
    return true;
}

std::optional<float> Reader::asFloat(const Json& value) {
    if (!value.IsNumber()) {
        return std::nullopt;
    }
    // A number can be finite as a double and still too large for a float: 1e39 becomes infinity
    // here and is refused.
    auto number = static_cast<float>(value.GetDouble());
    return std::isfinite(number) ? std::optional<float>(number) : std::nullopt;
}

std::optional<Vec2> Reader::asPair(const Json& value) {
    if (!value.IsArray() || value.Size() != 2) {
        return std::nullopt;
    }
    std::optional<float> x = asFloat(value[0]);
    std::optional<float> y = asFloat(value[1]);
    // One bad entry spoils the pair: [1, "a"] gives nullopt, not a half-filled Vec2.
    return x && y ? std::optional<Vec2>(Vec2{*x, *y}) : std::nullopt;
}

bool Reader::readFloat(const Json& object, const char* key, const std::string& where, float& out) {
    const Json* value = memberOf(object, key);
    if (!value) {
        return true;
    }
    std::optional<float> number = asFloat(*value);
    if (!number) {
        return fail(where, "must be a finite number");
    }
    out = *number;
    return true;
}

bool Reader::readBool(const Json& object, const char* key, const std::string& where, bool& out) {
    const Json* value = memberOf(object, key);
    if (!value) {
        return true;
    }
    if (!value->IsBool()) {
        return fail(where, "must be true or false");
    }
    out = value->GetBool();
    return true;
}

bool Reader::readPair(const Json& object, const char* key, const std::string& where, Vec2& out) {
    const Json* value = memberOf(object, key);
    if (!value) {
        return true;
    }
    std::optional<Vec2> pair = asPair(*value);
    if (!pair) {
        return fail(where, "must be an array of two finite numbers");
    }
    out = *pair;
    return true;
}

bool Reader::readColor(const Json& object, const char* key, const std::string& where,
                       Color3B& out) {
    const Json* value = memberOf(object, key);
    if (!value) {
        return true;
    }
    bool ok = value->IsArray() && value->Size() == 3;
    // Testing ok in the loop condition keeps the indexing from running on anything but an array of
    // three, and stops at the first bad channel.
    for (rapidjson::SizeType i = 0; ok && i < 3; ++i) {
        const Json& channel = (*value)[i];
        ok = channel.IsInt() && channel.GetInt() >= 0 && channel.GetInt() <= 255;
    }
    if (!ok) {
        return fail(where, "must be an array of three whole numbers from 0 to 255");
    }
    // The range check above makes the narrowing to bytes lossless.
    out = Color3B(static_cast<std::uint8_t>((*value)[0].GetInt()),
                  static_cast<std::uint8_t>((*value)[1].GetInt()),
                  static_cast<std::uint8_t>((*value)[2].GetInt()));
    return true;
}

Node* Reader::buildRoot() {
    const Json* root = memberOf(document_, "root");
    if (!root) {
        fail("root", "is missing");
        return nullptr;
    }
    // The pictures of the whole tree are gathered and handed to the cache in one batch before the
    // first sprite asks for its own.
    std::vector<std::string> pictures;
    collectPictures(*root, 1, pictures);
    TextureCache::getInstance().preload(pictures);
    return buildNode(*root, "root", 1);
}

// Makes the node by its type, applies the common members and then builds the children, each with a
// longer path and a depth one higher. A failure at any level returns nullptr through all levels
// above it.
Node* Reader::buildNode(const Json& value, const std::string& where, int depth) {
    // Parsing is iterative and does not limit nesting, so this check is what bounds the recursion.
    // The root counts as depth 1.
    if (depth > LayoutReader::kMaxDepth) {
        fail(where, "is nested too deeply");
        return nullptr;
    }
    if (!value.IsObject()) {
        fail(where, "must be an object");
        return nullptr;
    }
    // An absent type stays empty here and is reported by makeTyped.
    std::string type;
    if (!readString(value, "type", where + ".type", type)) {
        return nullptr;
    }
    Node* node = makeTyped(type, value, where);
    // applyCommon comes second because it takes defaults from the new node and treats sizes
    // differently by type.
    if (!node || !applyCommon(node, type, value, where)) {
        return nullptr;
    }
    const Json* children = memberOf(value, "children");
    if (!children) {
        return node;
    }
    if (!children->IsArray()) {
        fail(where + ".children", "must be an array");
        return nullptr;
    }
    // The content of a scroll view goes into its scrolled container.
    auto* scroll = dynamic_cast<ScrollView*>(node);
    Node* parent = scroll ? scroll->getContainer() : node;
    for (rapidjson::SizeType i = 0; i < children->Size(); ++i) {
        Node* child =
            buildNode((*children)[i], where + ".children[" + std::to_string(i) + "]", depth + 1);
        if (!child) {
            return nullptr;
        }
        // applyCommon has already stored the z from the document in the child; passing it on adds
        // the child at that z.
        parent->addChild(child, child->getLocalZOrder());
    }
    return node;
}

// Creates the node for a type name and reads the members that only this type has. What the types
// share is left to applyCommon.
Node* Reader::makeTyped(std::string_view type, const Json& value, const std::string& where) {
    if (type == kTypeNode) {
        return nubo::create<Node>();
    }
    if (type == kTypeSprite) {
        std::string image;
        if (!readString(value, "image", where + ".image", image)) {
            return nullptr;
        }
        // An absent or empty image is not a failure; the sprite is then created without a file
        // name.
        return image.empty() ? Sprite::create() : Sprite::create(image);
    }
    if (type == kTypeText || type == kTypeBitmapText) {
        std::string text, font;
        float fontSize = Label::kDefaultFontSize;
        if (!readString(value, "text", where + ".text", text) ||
            !readString(value, "font", where + ".font", font) ||
            !readFloat(value, "fontSize", where + ".fontSize", fontSize)) {
            return nullptr;
        }
        // Bitmap text leaves before the range check: a fontSize of the wrong type has already
        // failed, but its value is not used.
        if (type == kTypeBitmapText) {
            return Label::createWithBMFont(font, text);
        }
        static_assert(Label::kMaxFontSize == 1024, "the message below names the limit");
        if (!(fontSize > 0) || fontSize > Label::kMaxFontSize) {
            fail(where + ".fontSize", "must be above 0 and at most 1024");
            return nullptr;
        }
        // The comparison is case-sensitive: "Title.ttf" is taken as a file, "Title.TTF" as the
        // name of an installed family.
        bool isFile = std::any_of(std::begin(kFontFileEndings), std::end(kFontFileEndings),
                                  [&](std::string_view ending) { return endsWith(font, ending); });
        if (isFile) {
            return Label::createWithTTF(text, font, fontSize);
        }
        return Label::createWithSystemFont(text, font.empty() ? Label::kDefaultFamily : font,
                                           fontSize);
    }
    if (type == kTypeScroll) {
        std::string direction(kDirectionVertical);
        Vec2 inner;
        bool bounce = true;
        if (!readString(value, "direction", where + ".direction", direction) ||
            !readPair(value, "innerSize", where + ".innerSize", inner) ||
            !readBool(value, "bounce", where + ".bounce", bounce)) {
            return nullptr;
        }
        // Two sizes are involved: innerSize becomes the content size below, while the size of the
        // view itself follows in applyCommon from the "size" member.
        ScrollView* scroll = ScrollView::create(Size{});
        if (direction == kDirectionVertical) {
            scroll->setDirection(ScrollView::Direction::Vertical);
        } else if (direction == kDirectionHorizontal) {
            scroll->setDirection(ScrollView::Direction::Horizontal);
        } else if (direction == kDirectionBoth) {
            scroll->setDirection(ScrollView::Direction::Both);
        } else {
            fail(where + ".direction", "must be \"vertical\", \"horizontal\" or \"both\"");
            return nullptr;
        }
        scroll->setBounceable(bounce);
        scroll->setContentSize(Size{inner.x, inner.y});
        return scroll;
    }
    if (type == kTypeRect) {
        // Only starting values: applyCommon sets the color and size that the document gives, and
        // keeps these where it gives none.
        return ColorRect::create(Color3B::white(), Size{});
    }
    fail(where + ".type", type.empty() ? "is missing" : "is not a known node type");
    return nullptr;
}

// Reads the common members into locals first and touches the node only when all of them are right.
// Tag, anchor, size and color start from the node's own values, so an absent member keeps what its
// type came with; the others start from fixed defaults.
bool Reader::applyCommon(Node* node, std::string_view type, const Json& value,
                         const std::string& where) {
    std::string name;
    int tag = node->getTag();
    int z = 0;
    Vec2 anchor = node->getAnchorPoint();
    Vec2 position;
    Vec2 size(node->getContentSize().width, node->getContentSize().height);
    float rotation = 0;
    int opacity = 255;
    Color3B color = node->getColor();
    bool visible = true;
    // With -kMaxInt as the lower limit, tag and z accept every int except the lowest one.
    constexpr int kMaxInt = std::numeric_limits<int>::max();
    if (!readString(value, "name", where + ".name", name) ||
        !readInt(value, "tag", where + ".tag", tag, -kMaxInt, kMaxInt) ||
        !readInt(value, "z", where + ".z", z, -kMaxInt, kMaxInt) ||
        !readPair(value, "anchor", where + ".anchor", anchor) ||
        !readPair(value, "position", where + ".position", position) ||
        !readPair(value, "size", where + ".size", size) ||
        !readFloat(value, "rotation", where + ".rotation", rotation) ||
        !readInt(value, "opacity", where + ".opacity", opacity, 0, 255) ||
        !readColor(value, "color", where + ".color", color) ||
        !readBool(value, "visible", where + ".visible", visible)) {
        return false;
    }
    Vec2 scale{1, 1};
    if (const Json* scaleValue = memberOf(value, "scale")) {
        // The scale is a number or a pair: 2 gives (2, 2) and [2, 1] gives (2, 1). At most one of
        // the two conversions succeeds, since no value is both a number and an array.
        std::optional<float> uniform = asFloat(*scaleValue);
        std::optional<Vec2> pair = asPair(*scaleValue);
        if (!uniform && !pair) {
            return fail(where + ".scale", "must be a finite number or an array of two");
        }
        scale = pair ? *pair : Vec2{*uniform, *uniform};
    }
    node->setName(name);
    node->setTag(tag);
    // The node has no parent yet at this point; buildNode reads this z back when it adds the node
    // to one.
    node->setLocalZOrder(z);
    node->setAnchorPoint(anchor);
    node->setPosition(position);
    // Pictures and text have the size of what they show.
    bool sizedByContent = type == kTypeSprite || type == kTypeText || type == kTypeBitmapText;
    // The content size of a scroll view already holds innerSize, so "size" has to go to the view
    // instead of overwriting it.
    if (auto* scroll = dynamic_cast<ScrollView*>(node)) {
        scroll->setViewSize(Size{size.x, size.y});
    } else if (!sizedByContent) {
        node->setContentSize(Size{size.x, size.y});
    }
    node->setScale(scale.x, scale.y);
    node->setRotation(rotation);
    // readInt has limited the opacity to 0 to 255, so the cast loses nothing.
    node->setOpacity(static_cast<std::uint8_t>(opacity));
    node->setColor(color);
    node->setVisible(visible);
    return true;
}

// The timeline object and its frameCount are required. Absent tracks are accepted and give a
// timeline with an empty track list.
LayoutTimeline* Reader::buildTimeline() {
    const Json* timeline = memberOf(document_, "timeline");
    if (!timeline) {
        fail("timeline", "is missing");
        return nullptr;
    }
    if (!timeline->IsObject()) {
        fail("timeline", "must be an object");
        return nullptr;
    }
    // A value of -1 cannot come from the document, as readInt refuses anything below 0, so it
    // marks an absent member; 0 is a valid count.
    int frameCount = -1;
    if (!readInt(*timeline, "frameCount", "timeline.frameCount", frameCount, 0, kMaxFrameCount)) {
        return nullptr;
    }
    if (frameCount < 0) {
        fail("timeline.frameCount", "is missing");
        return nullptr;
    }
    std::vector<LayoutTrack> tracks;
    if (const Json* list = memberOf(*timeline, "tracks")) {
        if (!list->IsArray()) {
            fail("timeline.tracks", "must be an array");
            return nullptr;
        }
        for (rapidjson::SizeType i = 0; i < list->Size(); ++i) {
            LayoutTrack track;
            // The frame count goes along as the upper limit for the frames of the track's keys.
            if (!readTrack((*list)[i], "timeline.tracks[" + std::to_string(i) + "]", frameCount,
                           track)) {
                return nullptr;
            }
            tracks.push_back(std::move(track));
        }
    }
    return LayoutTimeline::create(frameCount, std::move(tracks));
}

// Reads the target's name and then the keys of each property, with one small converter per kind of
// value. The chain of && stops at the first failure, so one problem is logged; a property that is
// absent leaves its key list empty.
bool Reader::readTrack(const Json& value, const std::string& where, int frameCount,
                       LayoutTrack& track) {
    if (!value.IsObject()) {
        return fail(where, "must be an object");
    }
    auto pair = [](const Json& v) { return asPair(v); };
    auto number = [](const Json& v) { return asFloat(v); };
    // Opacity keys must be whole numbers although they are converted to float: 128 is taken, 127.5
    // is refused.
    auto opacity = [](const Json& v) -> std::optional<float> {
        bool ok = v.IsInt() && v.GetInt() >= 0 && v.GetInt() <= 255;
        return ok ? std::optional<float>(static_cast<float>(v.GetInt())) : std::nullopt;
    };
    auto flag = [](const Json& v) {
        return v.IsBool() ? std::optional<bool>(v.GetBool()) : std::nullopt;
    };
    auto file = [](const Json& v) {
        return v.IsString() ? std::optional<std::string>(v.GetString()) : std::nullopt;
    };
    return readString(value, "node", where + ".node", track.target) &&
           readKeys(value, "position", where, frameCount, track.position, "two numbers", pair) &&
           readKeys(value, "scale", where, frameCount, track.scale, "two numbers", pair) &&
           readKeys(value, "rotation", where, frameCount, track.rotation, "a number", number) &&
           readKeys(value, "opacity", where, frameCount, track.opacity, "0 to 255", opacity) &&
           readKeys(value, "visible", where, frameCount, track.visible, "true or false", flag) &&
           readKeys(value, "image", where, frameCount, track.image, "a file name", file);
}

// Converts the keys of one property in document order and sorts them by frame at the end. An
// absent property is a success without keys; a single bad key fails the whole track, and with it
// the timeline.
template <class T, class Convert>
bool Reader::readKeys(const Json& track, const char* key, const std::string& where, int frameCount,
                      std::vector<LayoutKeyframe<T>>& keys, const char* expected, Convert convert) {
    const Json* list = memberOf(track, key);
    if (!list) {
        return true;
    }
    std::string place = where + "." + key;
    if (!list->IsArray()) {
        return fail(place, "must be an array of keys");
    }
    for (rapidjson::SizeType i = 0; i < list->Size(); ++i) {
        const Json& entry = (*list)[i];
        std::string at = place + "[" + std::to_string(i) + "]";
        if (!entry.IsObject()) {
            return fail(at, "must be an object with \"frame\" and \"value\"");
        }
        // As with frameCount, -1 can only mean that the member is absent, because frame 0 is
        // valid.
        int frame = -1;
        // The last frame is included: with a frameCount of 60, a key may stand on any frame from 0
        // to 60.
        if (!readInt(entry, "frame", at + ".frame", frame, 0, frameCount)) {
            return false;
        }
        const Json* value = memberOf(entry, "value");
        if (frame < 0 || !value) {
            return fail(at, "needs both \"frame\" and \"value\"");
        }
        std::optional<T> converted = convert(*value);
        if (!converted) {
            return fail(at + ".value", (std::string("must be ") + expected).c_str());
        }
        keys.push_back({frame, std::move(*converted)});
    }
    // Keys may be listed in any order. The stable sort keeps keys on the same frame in document
    // order: frames 10, 0, 10 become 0, then the first 10, then the second.
    std::stable_sort(keys.begin(), keys.end(),
                     [](const auto& a, const auto& b) { return a.frame < b.frame; });
    return true;
}

// The file's text, or nullopt when it is missing; the lookup reports it as a missing file,
// which is its one log line.
std::optional<std::string> readLayoutFile(const std::string& file) {
    FileUtils& files = FileUtils::getInstance();
    std::string path = files.fullPathForFilename(file);
    if (path.empty()) {
        return std::nullopt;
    }
    return files.getStringFromFile(path);
}

}  // namespace

// Builds no nodes and does not check format or version. A file that is not found, is not JSON or
// has no root gives an empty list, and a malformed node in the tree is passed over.
std::vector<std::string> LayoutReader::pictures(const std::string& file) {
    std::vector<std::string> found;
    const std::string path = FileUtils::getInstance().findFile(file);
    if (path.empty()) {
        return found;
    }
    const std::string text = FileUtils::getInstance().getStringFromFile(path);
    rapidjson::Document document;
    document.Parse<rapidjson::kParseIterativeFlag>(text.data(), text.size());
    if (!document.HasParseError() && document.IsObject()) {
        if (const Json* root = memberOf(document, "root")) {
            collectPictures(*root, 1, found);
        }
    }
    return found;
}

Node* LayoutReader::createNode(const std::string& file) {
    std::optional<std::string> text = readLayoutFile(file);
    if (!text) {
        return nullptr;
    }
    Node* root = createNodeFromString(*text, file);
    if (!root) {
        // Reached when the text was found but did not become a tree, be it for broken JSON or for
        // one wrong member deep inside. A file that was not found has returned before this.
        MissingLookups::report(MissingLookups::Kind::Unreadable, file);
    }
    return root;
}

// A file without a timeline is a layout all the same; only one that does not parse is unreadable.
LayoutTimeline* LayoutReader::createTimeline(const std::string& file) {
    std::optional<std::string> text = readLayoutFile(file);
    if (!text) {
        return nullptr;
    }
    Reader reader(file);
    if (!reader.parse(*text)) {
        MissingLookups::report(MissingLookups::Kind::Unreadable, file);
        return nullptr;
    }
    // A failure from here on is logged by the reader but not reported as unreadable, unlike in
    // createNode, where any failure to build is.
    return reader.buildTimeline();
}

// source serves only as the name shown in log lines; no file is opened.
Node* LayoutReader::createNodeFromString(const std::string& text, const std::string& source) {
    Reader reader(source);
    return reader.parse(text) ? reader.buildRoot() : nullptr;
}

LayoutTimeline* LayoutReader::createTimelineFromString(const std::string& text,
                                                       const std::string& source) {
    // The text is parsed anew on each call, so taking both the nodes and the timeline from one
    // text parses it twice.
    Reader reader(source);
    return reader.parse(text) ? reader.buildTimeline() : nullptr;
}

}  // namespace nubo

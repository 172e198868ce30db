/*
 * Loads what the statements name and gathers the faults into one report. Each statement's files go
 * through once(), which resolves the name, runs the check for that kind and remembers the result,
 * so that another owner naming the same file is charged with the same problems without a second
 * load. Layouts are kept after they are built, because the nodes wanted from them differ between
 * statements and are looked up each time. Problems meet in add(), which merges equal texts and
 * collects their owners.
 */
#include "engine/content/ContentChecker.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>

#include "engine/base/MissingLookups.h"
#include "engine/base/RefPtr.h"
#include "engine/dragonbones/SkeletonData.h"
#include "engine/dragonbones/TextureAtlasData.h"
#include "engine/layout/LayoutReader.h"
#include "engine/particles/ParticleConfig.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/scene/NodePath.h"

namespace nubo {
namespace {

constexpr const char* kPicture = "picture";
constexpr const char* kParticle = "particle";
constexpr const char* kSound = "sound";
constexpr const char* kLayout = "layout";
constexpr const char* kSkeleton = "skeleton";
constexpr const char* kAtlas = "atlas";
constexpr const char* kAtlasImage = "atlas image";

std::string formatted(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Text beyond 1023 characters is cut off, since vsnprintf keeps within the buffer and ends it with
// a null.
std::string formatted(const char* format, ...) {
    char buffer[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    return buffer;
}

std::string broken(const char* kind, const std::string& name, const char* why) {
    return formatted(ContentChecker::kBrokenFile, kind, name.c_str(), why);
}

// What sound files start with: an ID3 tag or an MPEG audio frame, a RIFF/WAVE header, an Ogg
// page.
bool looksLikeSound(const std::vector<std::uint8_t>& bytes) {
    auto startsWith = [&](std::string_view magic) {
        return bytes.size() >= magic.size() &&
               std::equal(magic.begin(), magic.end(), bytes.begin());
    };
    // A frame opens with eleven set bits: a byte FF, then a byte whose top three bits are set. FF
    // FB passes, FF 1B does not.
    bool mpegFrame = bytes.size() >= 2 && bytes[0] == 0xFF && (bytes[1] & 0xE0) == 0xE0;
    // Bytes 4 to 7 of a RIFF file hold its size, so the form name is read at offset 8 and needs 12
    // bytes to be present.
    bool wave = startsWith("RIFF") && bytes.size() >= 12 &&
                std::string_view(reinterpret_cast<const char*>(bytes.data()) + 8, 4) == "WAVE";
    return startsWith("ID3") || mpegFrame || wave || startsWith("OggS");
}

// Holds the state of one run: the results by file, the built layouts and the owner whose statement
// is being worked through.
class PackCheck {
public:
    explicit PackCheck(ContentReport& report) : report_(report) {}

    void checkStatement(const ContentNeeds& needs) {
        // Points into the caller's statement, and add() reads it for every problem found from here
        // on, so it is set before the first check.
        owner_ = &needs.owner;
        for (const std::string& picture : needs.pictures) {
            once(kPicture, picture,
                 [&](const std::string& path) { return checkPicture(picture, path); });
        }
        for (const std::string& particle : needs.particles) {
            once(kParticle, particle,
                 [&](const std::string& path) { return checkParticle(particle, path); });
        }
        for (const std::string& sound : needs.sounds) {
            once(kSound, sound, [&](const std::string& path) { return checkSound(sound, path); });
        }
        for (const LayoutNeed& layout : needs.layouts) {
            checkLayout(layout);
        }
        for (const SkeletonNeed& skeleton : needs.skeletons) {
            once(kSkeleton, skeleton.skeletonFile, [&](const std::string& path) {
                return SkeletonData::loadFile(path)
                           ? Problems{}
                           : Problems{broken(kSkeleton, skeleton.skeletonFile, "does not parse")};
            });
            once(kAtlas, skeleton.atlasFile,
                 [&](const std::string& path) { return checkAtlas(skeleton.atlasFile, path); });
        }
    }

private:
    using Problems = std::vector<std::string>;

    // Checks a file the first time any statement names it; later statements only add their
    // owner to what was found.
    template <class Check>
    void once(const char* kind, const std::string& name, Check check) {
        // The kind is part of the key: one name stated both as a picture and as a sound is checked
        // twice and counts as two files.
        std::string key = std::string(kind) + '\n' + name;
        auto found = checked_.find(key);
        if (found == checked_.end()) {
            ++report_.filesChecked;
            Problems problems;
            if (!FileUtils::getInstance().isFileExist(name)) {
                problems.push_back(formatted(ContentChecker::kMissingFile, kind, name.c_str()));
            } else {
                // The check gets the resolved path to load from; messages keep the name as stated.
                problems = check(FileUtils::getInstance().fullPathForFilename(name));
            }
            // Stored even when there are no problems, so a good file is not loaded again either.
            found = checked_.emplace(key, std::move(problems)).first;
        }
        for (const std::string& problem : found->second) {
            add(problem);
        }
    }

    void add(const std::string& what) {
        // The message text is the identity of a problem. Two owners whose statements lead to the
        // same sentence share one entry, and an owner that meets it twice is listed once.
        auto listed = std::find_if(report_.problems.begin(), report_.problems.end(),
                                   [&](const ContentProblem& p) { return p.what == what; });
        if (listed == report_.problems.end()) {
            report_.problems.push_back({what, {*owner_}});
            return;
        }
        if (std::find(listed->owners.begin(), listed->owners.end(), *owner_) ==
            listed->owners.end()) {
            listed->owners.push_back(*owner_);
        }
    }

    static Problems checkPicture(const std::string& name, const std::string& path,
                                 const char* kind = kPicture) {
        // Just the outcome matters; the image itself belongs to the autorelease pool, which drops
        // it when drained.
        if (create<Image>(path)) {
            return {};
        }
        return {broken(kind, name, "does not decode")};
    }

    static Problems checkParticle(const std::string& name, const std::string& path) {
        RefPtr<ParticleConfig> config = create<ParticleConfig>(path);
        if (!config) {
            return {broken(kParticle, name, "does not parse")};
        }
        if (!config->texture()) {
            return {broken(kParticle, name, "has no texture that decodes")};
        }
        return {};
    }

    static Problems checkSound(const std::string& name, const std::string& path) {
        if (looksLikeSound(FileUtils::getInstance().getDataFromFile(path))) {
            return {};
        }
        return {broken(kSound, name, "is not MP3, WAV or Ogg data")};
    }

    // Tests from the outside in and stops at the first fault: the description, then the image
    // name, then the image file, then its pixels.
    static Problems checkAtlas(const std::string& name, const std::string& path) {
        auto loaded = TextureAtlasData::loadFile(path);
        if (!loaded) {
            return {broken(kAtlas, name, "does not parse")};
        }
        const std::string& image = loaded->imagePath();
        if (image.empty()) {
            return {broken(kAtlas, name, "names no image")};
        }
        // The path comes from the loaded atlas, so it is tested on the file system as it stands
        // and not through the search paths. It then serves checkPicture() as both name and path.
        if (!std::filesystem::is_regular_file(image)) {
            return {formatted(ContentChecker::kMissingFile, kAtlasImage, image.c_str())};
        }
        return checkPicture(image, image, kAtlasImage);
    }

    // Builds the layout at most once, but looks up the nodes for every statement that names it,
    // since views may want different ones.
    void checkLayout(const LayoutNeed& need) {
        RefPtr<Node> root;
        once(kLayout, need.file, [&](const std::string&) {
            // Marks where the list of missing lookups ends before the build. Entries from here on
            // are put down to this layout: with 3 before and 5 after, those at 3 and 4 are
            // reported.
            std::size_t missingBefore = MissingLookups::all().size();
            root = LayoutReader::createNode(need.file);
            // The strong handle keeps the tree alive for later statements after the pool has
            // dropped its own reference. A failed build is stored as null.
            layouts_[need.file] = root;
            if (!root) {
                return Problems{broken(kLayout, need.file, "does not parse")};
            }
            Problems problems;
            const auto& missing = MissingLookups::all();
            for (std::size_t i = missingBefore; i < missing.size(); ++i) {
                problems.push_back(
                    broken(kLayout, need.file, ("names missing " + missing[i]).c_str()));
            }
            return problems;
        });
        // Read from the map because the lambda does not run for a file already checked. If the
        // file is missing this makes a null entry, and its nodes are neither checked nor counted.
        root = layouts_[need.file];
        if (!root) {
            return;
        }
        for (const LayoutNodeNeed& node : need.nodes) {
            ++report_.nodesChecked;
            checkNode(need.file, root.get(), node);
        }
    }

    void checkNode(const std::string& file, Node* root, const LayoutNodeNeed& need) {
        bool tagged = need.tag != LayoutNodeNeed::kAnyTag;
        // The tag is joined to the path for the search: "panel/start" with tag 7 becomes
        // "panel/start#7".
        Node* node =
            NodePath::find(root, tagged ? need.path + "#" + std::to_string(need.tag) : need.path);
        if (!node) {
            // A second search without the tag tells a node with another tag from one that is not
            // there at all.
            Node* untagged = tagged ? NodePath::find(root, need.path) : nullptr;
            add(untagged
                    ? formatted(ContentChecker::kWrongTag, need.path.c_str(), file.c_str(),
                                untagged->getTag(), need.tag)
                    : formatted(ContentChecker::kMissingNode, file.c_str(), need.path.c_str()));
            return;
        }
        const Size& size = node->getContentSize();
        // One zero side is enough to fail, as a rectangle without width or height has no area to
        // hit.
        if (need.hitTested && (size.width <= 0 || size.height <= 0)) {
            add(formatted(ContentChecker::kNoSize, need.path.c_str(), file.c_str()));
        }
    }

    ContentReport& report_;
    const std::string* owner_ = nullptr;
    std::map<std::string, Problems> checked_;
    std::map<std::string, RefPtr<Node>> layouts_;
};

}  // namespace

ContentReport ContentChecker::check(const std::vector<ContentNeeds>& statements) {
    // One PackCheck serves all the statements, so results are shared between owners; it writes to
    // the report by reference, which is why the report is declared first.
    ContentReport report;
    PackCheck pack(report);
    for (const ContentNeeds& needs : statements) {
        pack.checkStatement(needs);
    }
    return report;
}

}  // namespace nubo

#pragma once

#include <string>
#include <string_view>

namespace nubo {

// One thing the compositor puts into a slot: a picture, a skeletal animation with its atlas, or
// a particle system.
struct LookPiece {
    enum class Type { Sprite, Skeleton, Particle };

    Type type = Type::Sprite;
    std::string file = {};
    // The skeleton's texture atlas; empty for the other types.
    std::string atlas = {};

    // The drawn node's name: the file's name without folders and ending ("dianbu3",
    // "caidai3_1", "toufa_qian3"), so that scripts and tests can tell the items apart.
    std::string name() const {
        constexpr std::string_view kSkeletonEnding = "_ske.json";
        std::string base = file.substr(file.find_last_of('/') + 1);
        std::size_t cut = base.find_last_of('.');
        if (type == Type::Skeleton) {
            cut = base.ends_with(kSkeletonEnding) ? base.size() - kSkeletonEnding.size()
                                                  : std::string::npos;
        }
        return cut == std::string::npos ? base : base.substr(0, cut);
    }

    bool operator==(const LookPiece&) const = default;
};

}  // namespace nubo

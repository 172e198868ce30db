#pragma once

#include <string>
#include <vector>

namespace nubo {

// One node a view looks up in a layout: its path of names below the layout's root, separated
// by "/" ("panel/start"), the tag the view reads it by (kAnyTag: not looked at) and whether the
// view hit-tests it, which needs a non-zero size.
struct LayoutNodeNeed {
    static constexpr int kAnyTag = -1;

    std::string path = {};
    int tag = kAnyTag;
    bool hitTested = false;
};

struct LayoutNeed {
    std::string file = {};
    std::vector<LayoutNodeNeed> nodes = {};
};

// A DragonBones skeleton and the texture atlas it is drawn from.
struct SkeletonNeed {
    std::string skeletonFile = {};
    std::string atlasFile = {};
};

// Everything one view or subsystem loads from the content pack, stated next to its code from
// the same named constants it loads by, so that a pack can be checked without playing it.
// File names are as the code passes them to the loaders, found through the search paths.
struct ContentNeeds {
    std::string owner = {};
    std::vector<LayoutNeed> layouts = {};
    std::vector<std::string> pictures = {};
    std::vector<std::string> particles = {};
    std::vector<std::string> sounds = {};
    std::vector<SkeletonNeed> skeletons = {};
};

}  // namespace nubo

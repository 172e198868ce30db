#pragma once

#include <string>

#include "game/frame/ALIGNTYPE.h"
#include "game/frame/SCALETYPE.h"

namespace nubo {

class Node;

// Loads authored layout files and fits them to the window: the root is scaled for its design
// size and its lower-left corner placed by the alignment.
class NuboReaderManager {
public:
    static constexpr float kTimelineFramesPerSecond = 60;

    // The loaded root, fitted; an empty node of the design size when the file does not load
    // (the loader has logged why), so that views can look children up without checking.
    static Node* getNodeFromStudio(const std::string& file, ALIGNTYPE align, SCALETYPE scale,
                                   float w, float h);
    static Node* getNodeFromStudio680_1024(const std::string& file, ALIGNTYPE align,
                                           SCALETYPE scale);
    // The same, playing the file's timeline from frame 0; played once, the node removes itself
    // when the last frame's time has passed.
    static Node* getActionNodeFromStudio(const std::string& file, ALIGNTYPE align, SCALETYPE scale,
                                         bool loop);

    // The scale and the lower-left position the rules give for a design size in the window.
    static void fit(Node* root, ALIGNTYPE align, SCALETYPE scale, float w, float h);
    // Only the scale rule, for nodes placed by rules of their own.
    static void applyScale(Node* node, SCALETYPE scale, float w, float h);
};

}  // namespace nubo

#pragma once

#include <string>

#include "game/frame/ALIGNTYPE.h"
#include "game/frame/SCALETYPE.h"

namespace nubo {

class Node;
class NuboBaseView;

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

    // A view's backdrop layout, centred and covering the window, added to the view and kept as
    // its background node.
    static Node* addBackground(NuboBaseView& view, const std::string& file);
    // A scene view's two layouts: the backdrop centred and covering the window, then the scene
    // centred and whole inside it, added in that order and kept as the view's background and
    // UI nodes.
    static void addSceneLayouts(NuboBaseView& view, const std::string& backgroundFile,
                                const std::string& uiFile);

    // The scale and the lower-left position the rules give for a design size in the window.
    static void fit(Node* root, ALIGNTYPE align, SCALETYPE scale, float w, float h);
    // Only the scale rule, for nodes placed by rules of their own.
    static void applyScale(Node* node, SCALETYPE scale, float w, float h);
};

}  // namespace nubo

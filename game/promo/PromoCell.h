#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/math/Size.h"
#include "engine/math/Vec2.h"
#include "game/promo/APP_TYPE.h"

namespace nubo {

class Node;
class Sprite;
class Texture;

// What the app wall, the exit dialog and the recommendation pop-ups do alike with their layouts
// and app cells: find the stated nodes, turn the waiting spinner, put an icon in, label a cell.
class PromoCell {
public:
    // The names the open promotion views go by, which decide touch order and the banner.
    static constexpr const char* kWallName = "app_view";
    static constexpr const char* kExitDialogName = "tuichu_view";
    static constexpr const char* kRecommendName = "cai_view";
    static constexpr float kSlideDuration = 0.5f;
    // How often a view looks again whether the app lists it shows have arrived.
    static constexpr float kListWaitInterval = 0.1f;
    static constexpr const char* kSpinnerFile = "yinsizhengcekuang/video_loading.png";
    static constexpr const char* kSpinnerName = "app_loading";
    static constexpr float kSpinnerScale = 0.5f;
    static constexpr float kSpinnerTurnSeconds = 8;
    static constexpr std::uint8_t kSpinnerOpacity = 155;
    static constexpr const char* kFrameName = "kuang";
    static constexpr const char* kNameLabel = "name";
    // Longer names are shown cut to their whole characters within this many bytes.
    static constexpr std::size_t kShortNameBytes = 18;

    // The node at a path of direct children, each looked up by name; a missing step is reported
    // once and gives nullptr.
    static Node* child(Node* root, std::initializer_list<const char*> path);
    // The children of the node at the path, in order; none when the node is missing.
    static std::vector<Node*> children(Node* root, std::initializer_list<const char*> path);

    // The loading spinner, turning for ever.
    static Sprite* createSpinner();
    // Adds the icon to target at z-order -1, centred, stretched so that it covers fill (each
    // side divided by the icon's side plus pad). An icon that did not decode has no pixels to
    // stretch: then nothing is added and nullptr returned.
    static Sprite* addIcon(Node* target, Texture* icon, Size fill, float pad = 0);
    // The name cut to at most kShortNameBytes bytes, never inside a UTF-8 character.
    static std::string shortName(const std::string& name);
    // Sets the text of a label node, broken into lines no wider than maxWidth when it is above
    // 0; other nodes are left alone.
    static void setLabel(Node* label, const std::string& text, float maxWidth = 0);
    // The node's position taken to world space and into the space of another node.
    static Vec2 positionIn(Node* node, Node* space);
    // Puts node (a child of space) over the frame of cell; nothing when either is missing.
    static void placeOverFrame(Node* node, Node* cell, Node* space);
    // The first record with that app name, or nullptr.
    static const APP_TYPE* findByName(const std::vector<APP_TYPE>& records,
                                      const std::string& name);
    // Opens the first record with that app name through the host, with its recommended flag as
    // the download argument; false when no record has the name.
    static bool openApp(const std::vector<APP_TYPE>& records, const std::string& name);
    // The next cell to fill, counted in filled, while there are cells and records left.
    static Node* takeCell(const std::vector<Node*>& cells, int& filled, std::size_t records);
    // Shows the banner again unless a wall or an exit dialog is still open beside the closing
    // view, or a recommendation pop-up is open in the UI layer.
    static void showBannerUnlessPromotionOpen(Node* parent);
    // Pop-ups arrive from the left; they leave towards x, call done (when given) and remove
    // themselves.
    static void slideIn(Node* view);
    static void slideOut(Node* view, float x, std::function<void()> done = {});
    // The first of the named children of parent that the touch point hits (NuboBaseView's hit
    // test), or nullptr.
    static Node* hitButton(Node* parent, std::initializer_list<const char*> names, Vec2 point);
    // The first of the cells that hits is true for, or nullptr.
    static Node* firstHit(const std::vector<Node*>& cells, const std::function<bool(Node*)>& hits);
    // A pop-up's button by name, and what a tap on it does.
    struct Button {
        const char* name;
        std::function<void()> action;
    };
    // What the end of a tap on a pop-up does with the node it pressed: a cell, told by sitting
    // in the node named cellsName since it is renamed after its app (which may be called
    // anything), opens that app; otherwise the button of that name runs its action.
    static void press(Node* pressed, const char* cellsName, const std::vector<APP_TYPE>& records,
                      std::initializer_list<Button> buttons);
    // True when the node sits directly in a node of that name: how a pressed cell, which is
    // renamed after its app, is told from a button.
    static bool isChildOf(Node* node, const char* parentName);
    // True when the node has a child of one of the names.
    static bool hasChildNamed(Node* parent, std::initializer_list<const char*> names);

    // Calls fn after delay seconds through an action of the node, so removing the node cancels it.
    static void after(Node* node, float delay, std::function<void()> fn);
    // Calls fn every interval seconds, for ever, through an action tagged so it can be stopped.
    static void every(Node* node, float interval, int tag, std::function<void()> fn);
};

}  // namespace nubo

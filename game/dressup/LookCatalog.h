#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/ContentNeeds.h"
#include "game/dressup/LookKind.h"
#include "game/dressup/LookPiece.h"
#include "game/dressup/LookRule.h"

namespace nubo {

// The look compositor's table: for every kind of item its slots, the choice it reads and what
// a chosen item number draws. The compositor never decides what is chosen; this only says how
// a choice looks.
class LookCatalog {
public:
    static constexpr const char* kGirlName = "girl";
    static constexpr const char* kBasketName = "lanzi";
    static constexpr const char* kTouFaSlot = "toufa";
    static constexpr const char* kTouFaHouSlot = "toufa_hou";
    static constexpr const char* kTouShiSlot = "toushi";
    static constexpr const char* kXiangLianSlot = "xianglian";
    static constexpr const char* kXieZiSlot = "xiezi";
    static constexpr const char* kLianYiQunSlot = "lianyiqun";
    static constexpr const char* kQiangSlot = "qiang";
    static constexpr const char* kDiMianSlot = "dimian";
    static constexpr const char* kHuaLanSlot = "hualan";
    static constexpr const char* kLiTaiSlot = "taizi";
    static constexpr const char* kLiTaiZhuoZiSlot = "taizizhuozi";
    static constexpr const char* kZhuoZiSlot = "zhuozi";
    static constexpr const char* kCaiDaiSlot = "caidai";
    static constexpr const char* kDiBuSlot = "dibu";
    static constexpr const char* kHuaBanSlot = "huaban";
    static constexpr const char* kHuaBianSlot = "huabian";
    static constexpr const char* kZhuangShiSlot = "zhuangshi";
    static constexpr const char* kGuaJianSlot = "guajian";

    static constexpr int kHairStyles = 10;
    static constexpr int kGirlItems = 10;
    static constexpr int kDresses = 16;
    static constexpr int kVenueItems = 8;
    static constexpr int kBasketItems = 8;
    // Petal kinds on the petal shelf's two pages.
    static constexpr int kPetalKinds = 8;

    // Every rule, in the order of LookKind.
    static const std::vector<LookRule>& rules();
    static const LookRule& rule(LookKind kind);
    // The kind whose flying copy carries this name.
    static std::optional<LookKind> kindByName(std::string_view name);

    // What slot `slot` of the kind shows for item n; nothing for n below 1 (nothing chosen) and
    // for a slot the kind has not.
    static std::vector<LookPiece> pieces(LookKind kind, std::size_t slot, int n);
    // The slot's path as content needs and reports write it, "girl/toufa".
    static std::string slotPath(const LookRule& rule, std::size_t slot);

    // Every picture, skeleton and particle system any offered item can draw.
    static ContentNeeds contentNeeds();

    // The hair styles drawn as skeletal animations in front and behind, and the style that has
    // no back hair.
    static bool isAnimatedFrontHair(int n);
    static bool isAnimatedBackHair(int n);
    static constexpr int kHairWithoutBack = 5;
    // The dresses drawn as pictures; every other dress is a skeletal animation.
    static bool isPictureDress(int n);
};

}  // namespace nubo

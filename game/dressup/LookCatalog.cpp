/*
 * Turns an item number into the files that draw it. A fixed table gives each kind its slots, the
 * getter of its current choice and its item count, and pieces() builds the file names from a
 * prefix, the number and an ending. The same function feeds contentNeeds(), so the declared
 * content follows from the naming rules and counts here. Files, table order and the enum LookKind
 * depend on each other and have to change together.
 */
#include "game/dressup/LookCatalog.h"

#include <algorithm>
#include <array>

#include "game/frame/NuboData.h"

namespace nubo {
namespace {

constexpr const char* kPictureSuffix = ".png";
constexpr const char* kParticleSuffix = ".plist";
constexpr const char* kSkeletonFolder = "dragonbone/";
constexpr const char* kSkeletonSuffix = "_ske.json";
constexpr const char* kAtlasSuffix = "_tex.json";

// A picture prefix gets the item number and ".png" appended directly, so hair 5 in front is
// "3/1/toufa_qian5.png".
constexpr const char* kTouFaQianPicture = "3/1/toufa_qian";
constexpr const char* kTouFaHouPicture = "3/1/toufa_hou";
// Skeleton names carry no folder, because skeleton() builds the folder from the name and number.
constexpr const char* kTouFaQianSkeleton = "toufa_qian";
constexpr const char* kTouFaHouSkeleton = "toufa_hou";
constexpr const char* kTouShiPicture = "3/1/toushi";
constexpr const char* kXiangLianPicture = "3/1/xianglian";
constexpr const char* kXieZiPicture = "3/1/xie";
constexpr const char* kYiFuPicture = "3/1/yifu";
constexpr const char* kYiFuSkeleton = "yifu";
constexpr const char* kQiangPicture = "4/1/qiang";
constexpr const char* kDiMianPicture = "4/1/dimian";
constexpr const char* kHuaLanPicture = "4/1/hualan";
constexpr const char* kLiTaiPicture = "4/1/ditan";
constexpr const char* kLiTaiZhuoZiPicture = "4/1/xiangbinta";
constexpr const char* kZhuoZiPicture = "4/1/zhuoyi";
constexpr const char* kCaiDaiParticle = "caidai/caidai";
constexpr const char* kCaiDaiFirstSuffix = "_1";
constexpr const char* kCaiDaiSecondSuffix = "_2";
constexpr const char* kDiBuPicture = "2/1/dianbu";
constexpr const char* kHuaBanPicture = "2/1/huangban";
constexpr const char* kHuaBianPicture = "2/1/huabian";
constexpr const char* kZhuangShiPicture = "2/1/zhuangshihua";
constexpr const char* kGuaJianPicture = "2/1/zhuangshi";

// These are item numbers counted from 1, not indices. Front and back are independent: style 2
// moves in front with a still back, style 1 the other way round, and style 3 moves in both.
constexpr std::array kAnimatedFrontHair = {2, 3, 4, 7, 9, 10};
constexpr std::array kAnimatedBackHair = {1, 3, 6, 7, 9, 10};
constexpr std::array kPictureDresses = {1, 7};

// The array length is a template parameter, so the six-entry hair lists and the two-entry dress
// list share one search.
template <std::size_t N>
bool contains(const std::array<int, N>& values, int n) {
    return std::find(values.begin(), values.end(), n) != values.end();
}

LookPiece picture(const char* prefix, int n) {
    return {LookPiece::Type::Sprite, prefix + std::to_string(n) + kPictureSuffix};
}

// "dragonbone/NAMEn/NAMEn_ske.json" with its atlas beside it.
LookPiece skeleton(const char* name, int n) {
    // With "yifu" and 2 the stem is "yifu2" and the folder "dragonbone/yifu2/yifu2", which gives
    // "dragonbone/yifu2/yifu2_ske.json" and "dragonbone/yifu2/yifu2_tex.json".
    std::string stem = name + std::to_string(n);
    std::string folder = kSkeletonFolder + stem + "/" + stem;
    return {LookPiece::Type::Skeleton, folder + kSkeletonSuffix, folder + kAtlasSuffix};
}

// The half's suffix follows the number, so item 3 with "_1" is "caidai/caidai3_1.plist".
LookPiece ribbon(int n, const char* half) {
    return {LookPiece::Type::Particle,
            kCaiDaiParticle + std::to_string(n) + half + kParticleSuffix};
}

std::vector<LookPiece> hairPieces(std::size_t slot, int n) {
    // Slot 0 is the front hair and slot 1 the back, in the order makeRules() lists the two paths.
    if (slot == 0) {
        return {LookCatalog::isAnimatedFrontHair(n) ? skeleton(kTouFaQianSkeleton, n)
                                                    : picture(kTouFaQianPicture, n)};
    }
    // Style 5 still draws its front picture; only the back slot stays empty.
    if (n == LookCatalog::kHairWithoutBack) {
        return {};
    }
    return {LookCatalog::isAnimatedBackHair(n) ? skeleton(kTouFaHouSkeleton, n)
                                               : picture(kTouFaHouPicture, n)};
}

// Returns null for hair, dresses and ribbons, which pieces() handles in cases of their own. A null
// prefix must never reach picture(), which would build a string from it.
const char* picturePrefix(LookKind kind) {
    switch (kind) {
        case LookKind::TouShi:
            return kTouShiPicture;
        case LookKind::XiangLian:
            return kXiangLianPicture;
        case LookKind::XieZi:
            return kXieZiPicture;
        case LookKind::Qiang:
            return kQiangPicture;
        case LookKind::DiMian:
            return kDiMianPicture;
        case LookKind::HuaLan:
            return kHuaLanPicture;
        case LookKind::LiTai:
            return kLiTaiPicture;
        case LookKind::LiTaiZhuoZi:
            return kLiTaiZhuoZiPicture;
        case LookKind::ZhuoZi:
            return kZhuoZiPicture;
        case LookKind::DiBu:
            return kDiBuPicture;
        case LookKind::HuaBan:
            return kHuaBanPicture;
        case LookKind::HuaBian:
            return kHuaBianPicture;
        case LookKind::ZhuangShi:
            return kZhuangShiPicture;
        case LookKind::GuaJian:
            return kGuaJianPicture;
        case LookKind::TouFa:
        case LookKind::LianYiQun:
        case LookKind::CaiDai:
            break;
    }
    return nullptr;
}

using Path = std::vector<std::string>;

// The choice is a pointer to a getter, so the rule itself holds no chosen number and whoever calls
// it reads the value of that moment.
LookRule girlRule(LookKind kind, const char* name, const char* slot,
                  int (NuboData::*choice)() const, int count) {
    return {kind, name, LookRule::Root::UI, {Path{LookCatalog::kGirlName, slot}}, choice, count};
}

// The slots lie directly below the background node, so the path has a single name, and every venue
// kind offers the same number of items.
LookRule venueRule(LookKind kind, const char* name, const char* slot,
                   int (NuboData::*choice)() const) {
    return {kind, name, LookRule::Root::Background, {Path{slot}}, choice, LookCatalog::kVenueItems};
}

LookRule basketRule(LookKind kind, const char* name, const char* slot,
                    int (NuboData::*choice)() const, int count) {
    return {kind, name, LookRule::Root::UI, {Path{LookCatalog::kBasketName, slot}}, choice, count};
}

std::vector<LookRule> makeRules() {
    using C = LookCatalog;
    LookRule hair =
        girlRule(LookKind::TouFa, "toufa", C::kTouFaSlot, &NuboData::getDressTouFa, C::kHairStyles);
    // Both hair slots read the same choice, so front and back show the same style.
    hair.slots.push_back(Path{C::kGirlName, C::kTouFaHouSlot});
    // The order must be that of LookKind, because rule() uses the enum value as the index.
    // LiTaiZhuoZi reads the choice of LiTai, so choosing 4 shows "4/1/ditan4.png" together with
    // "4/1/xiangbinta4.png".
    return {
        hair,
        girlRule(LookKind::TouShi, "toushi", C::kTouShiSlot, &NuboData::getDressTouShi,
                 C::kGirlItems),
        girlRule(LookKind::XiangLian, "xianglian", C::kXiangLianSlot, &NuboData::getDressXiangLian,
                 C::kGirlItems),
        girlRule(LookKind::XieZi, "xiezi", C::kXieZiSlot, &NuboData::getDressXieZi, C::kGirlItems),
        girlRule(LookKind::LianYiQun, "lianyiqun", C::kLianYiQunSlot, &NuboData::getDressLianYiQun,
                 C::kDresses),
        venueRule(LookKind::Qiang, "qiang", C::kQiangSlot, &NuboData::getDressQiang),
        venueRule(LookKind::DiMian, "dimian", C::kDiMianSlot, &NuboData::getDressDiMian),
        venueRule(LookKind::HuaLan, "hualan", C::kHuaLanSlot, &NuboData::getDressHuaLan),
        venueRule(LookKind::LiTai, "litai", C::kLiTaiSlot, &NuboData::getDressLiTai),
        venueRule(LookKind::LiTaiZhuoZi, "", C::kLiTaiZhuoZiSlot, &NuboData::getDressLiTai),
        venueRule(LookKind::ZhuoZi, "zhuozi", C::kZhuoZiSlot, &NuboData::getDressZhuoZi),
        venueRule(LookKind::CaiDai, "caidai", C::kCaiDaiSlot, &NuboData::getDressCaiDai),
        basketRule(LookKind::DiBu, "dibu", C::kDiBuSlot, &NuboData::getDressBasketDiBu,
                   C::kBasketItems),
        basketRule(LookKind::HuaBan, "", C::kHuaBanSlot, &NuboData::getDressBasketHuaBan,
                   C::kPetalKinds),
        basketRule(LookKind::HuaBian, "huabian", C::kHuaBianSlot, &NuboData::getDressBasketHuaBian,
                   C::kBasketItems),
        basketRule(LookKind::ZhuangShi, "zhuangshi", C::kZhuangShiSlot,
                   &NuboData::getDressBasketZhuangShi, C::kBasketItems),
        basketRule(LookKind::GuaJian, "guajian", C::kGuaJianSlot, &NuboData::getDressBasketGuaJian,
                   C::kBasketItems),
    };
}

}  // namespace

const std::vector<LookRule>& LookCatalog::rules() {
    // Built on the first call and never deleted, so references to the rules stay valid until the
    // program ends.
    static const std::vector<LookRule>* table = new std::vector<LookRule>(makeRules());
    return *table;
}

const LookRule& LookCatalog::rule(LookKind kind) {
    // The index is not checked: XieZi has the value 3 and must be the fourth rule.
    return rules()[static_cast<std::size_t>(kind)];
}

std::optional<LookKind> LookCatalog::kindByName(std::string_view name) {
    for (const LookRule& rule : rules()) {
        // Kinds without a name are passed over, so an empty name finds nothing instead of the
        // first nameless kind.
        if (!rule.kindName.empty() && rule.kindName == name) {
            return rule.kind;
        }
    }
    return std::nullopt;
}

bool LookCatalog::isAnimatedFrontHair(int n) {
    return contains(kAnimatedFrontHair, n);
}

bool LookCatalog::isAnimatedBackHair(int n) {
    return contains(kAnimatedBackHair, n);
}

bool LookCatalog::isPictureDress(int n) {
    return contains(kPictureDresses, n);
}

std::vector<LookPiece> LookCatalog::pieces(LookKind kind, std::size_t slot, int n) {
    // Only the hair has a slot 1; for the other kinds it gives an empty list. The upper end of n
    // is not compared with itemCount, so a larger number still yields a file name.
    if (n < 1 || slot >= rule(kind).slots.size()) {
        return {};
    }
    switch (kind) {
        case LookKind::TouFa:
            return hairPieces(slot, n);
        case LookKind::LianYiQun:
            return {isPictureDress(n) ? picture(kYiFuPicture, n) : skeleton(kYiFuSkeleton, n)};
        case LookKind::CaiDai:
            // Both halves go into the one ribbon slot, so a single choice draws two particle
            // systems.
            return {ribbon(n, kCaiDaiFirstSuffix), ribbon(n, kCaiDaiSecondSuffix)};
        default:
            // Every kind that reaches this branch needs a prefix in picturePrefix(); a new kind
            // drawn in another way needs its own case above.
            return {picture(picturePrefix(kind), n)};
    }
}

std::string LookCatalog::slotPath(const LookRule& rule, std::size_t slot) {
    std::string path;
    // The slash goes before each name but the first, giving "girl/toufa" without one at either
    // end. A slot the rule lacks makes at() throw.
    for (const std::string& name : rule.slots.at(slot)) {
        path += (path.empty() ? "" : "/") + name;
    }
    return path;
}

ContentNeeds LookCatalog::contentNeeds() {
    ContentNeeds needs{.owner = "LookCatalog"};
    for (const LookRule& rule : rules()) {
        for (std::size_t slot = 0; slot < rule.slots.size(); ++slot) {
            // Item numbers start at 1, since 0 means nothing chosen. The ten hair styles give 19
            // pieces over two slots, 12 skeletons and 7 pictures, as style 5 has no back; the
            // eight ribbons give 16 particle systems.
            for (int n = 1; n <= rule.itemCount; ++n) {
                for (const LookPiece& piece : pieces(rule.kind, slot, n)) {
                    switch (piece.type) {
                        case LookPiece::Type::Sprite:
                            needs.pictures.push_back(piece.file);
                            break;
                        case LookPiece::Type::Skeleton:
                            needs.skeletons.push_back({piece.file, piece.atlas});
                            break;
                        case LookPiece::Type::Particle:
                            needs.particles.push_back(piece.file);
                            break;
                    }
                }
            }
        }
    }
    return needs;
}

}  // namespace nubo

#pragma once

namespace nubo {

// Every kind of item the look compositor draws into a slot of the girl, the basket or the venue.
enum class LookKind {
    TouFa,
    TouShi,
    XiangLian,
    XieZi,
    LianYiQun,
    Qiang,
    DiMian,
    HuaLan,
    LiTai,
    LiTaiZhuoZi,
    ZhuoZi,
    CaiDai,
    DiBu,
    HuaBan,
    HuaBian,
    ZhuangShi,
    GuaJian,
};

}  // namespace nubo

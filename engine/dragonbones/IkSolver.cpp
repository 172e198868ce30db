/*
 * Works out IK turns from armature-space positions with atan2 and the law of cosines, keeping no
 * state. Both methods return a turn relative to where the bone points now, and 0 when a length is
 * too small to give a direction.
 */
#include "engine/dragonbones/IkSolver.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace nubo {

namespace {

constexpr float kTooShort = 1e-4f;

float angleOf(Vec2 v) {
    return std::atan2(v.y, v.x);
}

float shortestTurn(float radians) {
    // std::remainder goes to the nearest multiple, so the result lies within half a circle either
    // way: 270 degrees comes back as -90.
    return std::remainder(radians, 2 * std::numbers::pi_v<float>);
}

}  // namespace

float IkSolver::turnToward(const AffineTransform& boneWorld, Vec2 target) {
    Vec2 toTarget{target.x - boneWorld.tx, target.y - boneWorld.ty};
    if (std::hypot(toTarget.x, toTarget.y) < kTooShort) {
        return 0;
    }
    return shortestTurn(angleOf(toTarget) - std::atan2(boneWorld.b, boneWorld.a));
}

float IkSolver::parentTurn(Vec2 parentOrigin, Vec2 childOrigin, float childLength, Vec2 target,
                           bool bendPositive) {
    Vec2 reach{childOrigin.x - parentOrigin.x, childOrigin.y - parentOrigin.y};
    Vec2 toTarget{target.x - parentOrigin.x, target.y - parentOrigin.y};
    float upper = std::hypot(reach.x, reach.y);
    float distance = std::hypot(toTarget.x, toTarget.y);
    if (upper < kTooShort || distance < kTooShort) {
        return 0;
    }
    // Reach 3, child 4 and distance 5 give (9 + 25 - 16) / 30 = 0.6, about 53 degrees. At distance
    // 8 it is 57 / 48, above 1, and the clamp turns that into an angle of 0.
    float cosine =
        (upper * upper + distance * distance - childLength * childLength) / (2 * upper * distance);
    float atParent = std::acos(std::clamp(cosine, -1.0f, 1.0f));
    // Bending clockwise at the joint puts the joint counter-clockwise of the line to the target.
    float wanted = angleOf(toTarget) + (bendPositive ? atParent : -atParent);
    return shortestTurn(wanted - angleOf(reach));
}

}  // namespace nubo

#pragma once

#include "engine/math/AffineTransform.h"
#include "engine/math/Vec2.h"

namespace nubo {

// The turns an IK constraint gives its bones, in armature space (radians, counter-clockwise,
// y up). The caller turns the bones and poses their children again in between: a two-bone chain
// first turns the parent so that the joint sits where both bones can reach the target, then the
// child towards the target.
class IkSolver {
public:
    // The turn that points the bone's x axis at `target`, the shorter way round.
    static float turnToward(const AffineTransform& boneWorld, Vec2 target);
    // The turn of the parent of a two-bone chain: the triangle of the parent's reach (its origin
    // to the child's), the child's length and the distance to the target decides the angle at
    // the parent, on the side `bendPositive` asks for (the joint bending clockwise on screen).
    // A target out of reach stretches the chain straight towards it.
    static float parentTurn(Vec2 parentOrigin, Vec2 childOrigin, float childLength, Vec2 target,
                            bool bendPositive);
};

}  // namespace nubo

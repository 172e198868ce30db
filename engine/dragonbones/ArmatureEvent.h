#pragma once

#include <string>

namespace nubo {

// Something a playing animation announces when its clock passes a keyframe: a named event, a
// sound to play, or an action the animation asks its armature for.
struct ArmatureEvent {
    enum class Kind { Event, Sound, Action };

    Kind kind = Kind::Event;
    std::string name;
    std::string data;       // the event's text payload, empty when it has none
    std::string animation;  // the animation whose keyframe it is
    float time = 0;         // seconds into that animation's loop where the keyframe sits
};

// An event as the file places it in an animation. `slot` >= 0 marks the action of a slot's
// display key, which makes the nested armature shown in that slot play `name`.
struct FrameEvent {
    float frame = 0;
    ArmatureEvent::Kind kind = ArmatureEvent::Kind::Event;
    std::string name;
    std::string data;
    int slot = -1;
};

}  // namespace nubo

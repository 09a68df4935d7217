#pragma once

#include <cstdint>
#include <string_view>

#include "engine/animation/clip_playback.h"
#include "engine/scene/component.h"

namespace engine {

struct AnimatorState {
    static void Describe(Type<AnimatorState>& type);

    /// What code knows the state by; its name when empty.
    std::string tag;
    /// Without one the state changes nothing and ends at once.
    std::shared_ptr<AnimationClip> clip;
    /// The state that follows when the clip has ended; with none it stays.
    std::string next;
    /// The states that triggers lead to from here.
    OrderedMap<std::string, std::string> on;
};

/// The states of an animator by name. The first is where it starts.
class AnimatorGraph : public Asset {
public:
    static void Describe(Type<AnimatorGraph>& type);

    OrderedMap<std::string, AnimatorState> states;
    /// The states that triggers lead to from anywhere.
    OrderedMap<std::string, std::string> on;
};

/// Moves between the states of a graph by triggers, and plays each state's clip on its object. Disabling it takes it
/// back to the first state.
class Animator : public Component {
public:
    static void Describe(Type<Animator>& type);

    /// The number that stands for the name of a trigger or a tag.
    static constexpr int Hash(std::string_view name) {
        std::uint32_t hash = 2166136261u;
        for (char letter : name) hash = (hash ^ static_cast<unsigned char>(letter)) * 16777619u;
        return static_cast<int>(hash);
    }

    /// The trigger stays set until a state takes it, which is late in this frame at the earliest.
    void SetTrigger(int hash);
    void SetTrigger(const std::string& name) { SetTrigger(Hash(name)); }
    /// The hash of the present state's tag; 0 without states.
    int CurrentTag() const;
    /// The hash of the tag of the state that a set trigger is about to lead to; 0 when there is none.
    int NextTag() const;
    /// Takes a trigger, moves on and poses the object, even while disabled. Each frame does this by itself.
    void Advance(float seconds);

    /// Whether it ignores the time scale, as screens should.
    bool realTime = false;
    float speed = 1;

private:
    using NamedState = OrderedMap<std::string, AnimatorState>::Entry;
    using Transition = OrderedMap<std::string, std::string>::Entry;

    void OnDisable() override;
    void OnLateFrame() override;

    const NamedState* Current() const;
    const Transition* FindTriggered() const;
    void Enter(const NamedState* newState);

    std::shared_ptr<AnimatorGraph> graph;
    /// Null until the first state is entered.
    const NamedState* state = nullptr;
    std::vector<int> triggers;
    ClipPlayback playback;
};

}  // namespace engine

#include "engine/animation/animator.h"

#include "engine/content/content_node.h"

namespace engine {
namespace {

int TagOf(const std::string& name, const AnimatorState& state) {
    return Animator::Hash(state.tag.empty() ? name : state.tag);
}

void ReadGraph(AnimatorGraph& graph, const ContentNode& node) {
    node.ReadFields(ValueOf(graph));
    const auto require = [&](const std::string& name) {
        if (!graph.states.Contains(name)) node.Fail("There is no state \"" + name + "\".");
    };
    for (const auto& [trigger, target] : graph.on) require(target);
    for (const auto& [name, state] : graph.states) {
        if (!state.next.empty()) require(state.next);
        for (const auto& [trigger, target] : state.on) require(target);
    }
}

const auto* FindState(const AnimatorGraph& graph, const std::string& name) {
    const auto found = std::ranges::find_if(graph.states, [&](const auto& entry) { return entry.first == name; });
    return found == graph.states.end() ? nullptr : &*found;
}

}  // namespace

void AnimatorState::Describe(Type<AnimatorState>& type) {
    type.Field("tag", &AnimatorState::tag);
    type.Field("clip", &AnimatorState::clip);
    type.Field("next", &AnimatorState::next);
    type.Field("on", &AnimatorState::on);
}

void AnimatorGraph::Describe(Type<AnimatorGraph>& type) {
    type.Field("states", &AnimatorGraph::states);
    type.Field("on", &AnimatorGraph::on);
    type.ReadsContentWith(&ReadGraph);
}

void Animator::Describe(Type<Animator>& type) {
    type.Attribute(HookOrder{ClipPlayback::HookOrder});
    type.Field("graph", &Animator::graph);
    type.Field("realTime", &Animator::realTime);
    type.Field("speed", &Animator::speed);
    type.Method("SetTrigger", static_cast<void (Animator::*)(const std::string&)>(&Animator::SetTrigger));
}

void Animator::SetTrigger(int hash) {
    if (std::ranges::count(triggers, hash) == 0) triggers.push_back(hash);
}

int Animator::CurrentTag() const {
    const NamedState* current = Current();
    return current ? TagOf(current->first, current->second) : 0;
}

int Animator::NextTag() const {
    const Transition* transition = FindTriggered();
    const NamedState* next = transition ? FindState(*graph, transition->second) : nullptr;
    return next ? TagOf(next->first, next->second) : 0;
}

void Animator::Advance(float seconds) {
    // A state is left one frame after its clip at the earliest, so whoever watches the tags sees each of them.
    if (const Transition* transition = FindTriggered()) {
        std::erase(triggers, Hash(transition->first));
        Enter(FindState(*graph, transition->second));
    } else if (!state) {
        Enter(Current());
    } else if (!playback.IsPlaying() && !state->second.next.empty()) {
        Enter(FindState(*graph, state->second.next));
    }
    playback.Advance(seconds);
}

void Animator::OnDisable() {
    playback.Stop();
    state = nullptr;
    triggers.clear();
}

void Animator::OnLateFrame() {
    Advance(speed * (realTime ? Time::RealDelta() : Time::Delta()));
}

const Animator::NamedState* Animator::Current() const {
    if (state) return state;
    return graph && !graph->states.empty() ? &*graph->states.begin() : nullptr;
}

const Animator::Transition* Animator::FindTriggered() const {
    const NamedState* current = Current();
    if (!current) return nullptr;
    for (int trigger : triggers) {
        for (const auto* transitions : {&current->second.on, &std::as_const(graph->on)}) {
            for (const Transition& transition : *transitions) {
                if (Hash(transition.first) == trigger) return &transition;
            }
        }
    }
    return nullptr;
}

void Animator::Enter(const NamedState* newState) {
    state = newState;
    playback.Start(Owner(), state ? state->second.clip : nullptr);
}

}  // namespace engine

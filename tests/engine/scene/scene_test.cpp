/*
 * Drives small scenes through a running engine and checks the order of hooks, loading and
 * unloading, physics steps, transforms and their watchers, component lookup and messages by name.
 * Probe components append a word for a hook to one shared string, so the order between objects
 * shows as well as the order within one. A test acts, runs frames on the virtual clock, and then
 * compares the string, which empties as it is read. Transform tests count the calls that watcher
 * components get instead. Errors that a test provokes must be taken with ExpectError, or the
 * teardown of the fixture fails it.
 */
#include <bit>
#include <cstdint>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/scene/scenes.h"
#include "engine/support/engine_test.h"
#include "engine/support/scene_checks.h"

using namespace engine;

namespace {

// Shared by all probes, since one string per probe could not show which object came first.
std::string trace;

// Writes down the hooks it receives. Physics steps are counted instead, because how many fall into
// a frame depends on the frame rate.
class Probe : public Component {
public:
    std::function<void()> onFrame;
    int steps = 0;

    // Gives words such as "a:create ", with a space at the end that the expected strings must have
    // too. It is also described to the type system, so that a message can call it.
    void Note(const std::string& word) { trace += Name() + ":" + word + " "; }

private:
    void OnCreate() override { Note("create"); }
    void OnEnable() override { Note("enable"); }
    void OnFirstFrame() override { Note("first"); }
    void OnPhysicsStep() override { ++steps; }
    void OnFrame() override {
        // Runs before the word is noted, so a callback that throws leaves no "frame" in the trace,
        // and whatever a callback causes at once stands in front of it.
        if (onFrame) onFrame();
        Note("frame");
    }
    void OnLateFrame() override { Note("late"); }
    void OnPause(bool) override { Note("pause"); }
    void OnQuit() override { Note("quit"); }
    void OnDisable() override { Note("disable"); }
    void OnDestroy() override { Note("destroy"); }
};

// Adds nothing but a type of its own, to which an earlier hook order can be given. It can still be
// found as a Probe.
struct EarlyProbe : Probe {};

// Counts how often it is told of a transform change, whether the write was to its own object or to
// one above it.
class Watcher : public Component {
public:
    int moves = 0;

private:
    void OnAttach() override { WatchTransform(); }
    void OnTransformChanged(Object&) override { ++moves; }
};

/// Watches as the simulation's own components do.
class SimulationWatcher : public Component {
public:
    int moves = 0;

private:
    // Leaves out simulated poses shown on its own object. Those shown on an object above it still
    // count.
    void OnAttach() override { WatchTransform(Writes::ButSimulated); }
    void OnTransformChanged(Object&) override { ++moves; }
};

// The base class has started the engine by the time this constructor runs, so types and content
// files are added to a running one. That works because no scene that needs them has been loaded
// yet.
class SceneTest : public EngineTest {
protected:
    SceneTest() {
        TypeModule types("Tests");
        types.Add<Probe>("Probe", [](Type<Probe>& type) { type.Method("Note", &Probe::Note); });
        // Puts the hooks of EarlyProbe before those of a plain Probe. In the scene below, b comes
        // second in the file and yet is created first.
        types.Add<EarlyProbe>("EarlyProbe", [](Type<EarlyProbe>& type) { type.Attribute(HookOrder{-1}); });
        WriteContent("scenes/Two.json", R"({"objects": [{"name": "a", "components": {"Probe": {}}},
                                                        {"name": "b", "components": {"EarlyProbe": {}}}]})");
        WriteContent("scenes/Empty.json", R"({"objects": []})");
        // Stopping the engine in the teardown of an earlier test adds words such as "p:disable "
        // after that test's last look.
        trace.clear();
    }

    // Empties the trace while reading it, so an expectation covers just what happened since the
    // previous call.
    static std::string Trace() { return std::exchange(trace, {}); }
};

TEST_F(SceneTest, HooksRunInTheirOrderFromLoadToQuit) {
    Scenes::Load("Two");
    // Create and enable come as a pair for one component before the next component has its turn,
    // and no frame is needed for them.
    EXPECT_EQ(Trace(), "b:create b:enable a:create a:enable ");
    RunFrames(1);
    EXPECT_EQ(Trace(), "b:first a:first b:frame a:frame b:late a:late ");
    Stop();
    // Pause and quit still follow the hook order, but the objects are then taken down one after
    // the other in the order of the file, a before b.
    EXPECT_EQ(Trace(), "b:pause a:pause b:quit a:quit a:disable a:destroy b:disable b:destroy ");
}

TEST_F(SceneTest, CreationWaitsForActivationAndDestructionForTheFramesEnd) {
    const Ref<Object> parent = Object::Create("parent");
    // Must come before the probe is added, or its create and enable hooks would run at once.
    parent->SetActive(false);
    const Ref<Probe> probe = Object::Create("p", parent)->Add<Probe>();
    RunFrames(1);
    EXPECT_EQ(Trace(), "");

    parent->SetActive(true);
    // The object is only marked here. The next frame still gives the probe its first, frame and
    // late hooks, and disable and destroy follow at its end.
    parent->Destroy();
    EXPECT_EQ(Trace(), "p:create p:enable ");
    RunFrames(1);
    EXPECT_EQ(Trace(), "p:first p:frame p:late p:disable p:destroy ");
    // A reference to a destroyed component turns empty instead of dangling. The child went with
    // its parent, so no object is left.
    EXPECT_FALSE(probe);
    EXPECT_EQ(Scenes::ObjectCount(), 0);
}

TEST_F(SceneTest, AHookMayThrowOrUnloadItsOwnScene) {
    Scenes::Load("Two");
    const Ref<Probe> early = Scenes::FindObject("b")->Get<Probe>();
    // Following an empty reference throws inside the hook of b. The engine logs that and goes on:
    // b loses the rest of this hook, while a still gets its frame and both get their late hook.
    early->onFrame = [] { Ref<Object>()->Destroy(); };
    RunFrames(1);
    // Only the end is compared because the words of the load are still in the trace.
    EXPECT_THAT(Trace(), testing::EndsWith("a:frame b:late a:late "));
    ExpectError("An empty reference to a engine::Object was followed. (in EarlyProbe on b)");

    early->onFrame = [] { Scenes::Load("Empty"); };
    RunFrames(2);
    // The load takes the old scene down within the hook. The probe on b must outlive its own
    // destruction until the hook returns, since it then still notes "frame" under its name.
    // Neither a's frame nor a late hook follows.
    EXPECT_EQ(Trace(), "a:disable a:destroy b:disable b:destroy b:frame ");
}

TEST_F(SceneTest, PhysicsStepsFollowGameTimeAtAnyFrameRate) {
    for (const int rate : {30, 60, 144}) {
        // The rate is read when the clock is made, so it has to be set before the restart.
        framesPerSecond = rate;
        Restart();
        const Ref<Probe> probe = Object::Create("p")->Add<Probe>();
        // A frame at scale 0 gets the probe started without any game time, so that no step is
        // counted before the measured stretch.
        Time::SetScale(0);
        RunFrames(1);
        Time::SetScale(1.5f);
        RunFor(2);
        // Two real seconds at scale 1.5 are 3 seconds of game time, and 150 steps in them make 50
        // a second. At 30 frames a second that is 2.5 steps a frame on average, at 144 about one
        // in every two frames.
        EXPECT_EQ(probe->steps, 150) << rate;
    }
}

TEST_F(SceneTest, SlowLoadsRunInTurnAndSpareMarkedObjects) {
    const Ref<Object> kept = Object::Create("kept");
    const Ref<Object> lost = Object::Create("lost");
    Scenes::KeepAcrossLoads(*kept);
    const auto held = Scenes::LoadAsync("Empty");
    const auto missing = Scenes::LoadAsync("Nowhere");
    const auto added = Scenes::LoadAsync("Two", LoadMode::Additive);
    // Set before any frame runs, so the first load cannot finish early. It then holds up the two
    // behind it.
    held->SetActivationAllowed(false);
    RunFrames(10);
    // A held load stops at this progress and has not touched the old scene, which is why the
    // unmarked object is still there.
    EXPECT_EQ(held->Progress(), SceneOperation::ReadyProgress);
    EXPECT_TRUE(lost);

    held->SetActivationAllowed(true);
    // The last load in the queue is awaited, so the two before it have ended as well, the missing
    // one by failing. A failure does not block the queue.
    ASSERT_TRUE(RunUntil([&] { return added->IsDone(); }));
    EXPECT_TRUE(kept);
    EXPECT_FALSE(lost);
    EXPECT_TRUE(missing->HasFailed());
    ExpectError("scenes/Nowhere.json");
    EXPECT_EQ(Scenes::Active()->Name(), "Empty");
    // The scenes are Empty, which replaced the old one, and Two, which was added beside it without
    // becoming the active one.
    EXPECT_EQ(Scenes::All().size(), 2U);
}

TEST_F(SceneTest, ReparentingKeepsTheWorldPoseAndRefusesCircles) {
    const Ref<Object> parent = Object::Create("parent");
    parent->SetPose({1, 2, 3}, FromEuler({0, 90, 0}));
    parent->SetLocalScale(Vec3(2));
    const Ref<Object> child = Object::Create("child");
    child->SetPosition({5, 2, 3});
    child->SetParent(parent);
    // The child is 4 along x from the parent. The parent's quarter turn makes x its own forward
    // axis and its scale of 2 halves the distance, so the local position is (0, 0, 2).
    EXPECT_LT(Distance(child->LocalPosition(), Vec3(0, 0, 2)), 1e-5f);
    EXPECT_LT(Distance(child->Forward(), Axis::Forward), 1e-5f);

    parent->SetPosition({0, 0, 0});
    // The local position stays (0, 0, 2) now. Scaled and turned by the parent it is (4, 0, 0) in
    // the world.
    EXPECT_LT(Distance(child->Position(), Vec3(4, 0, 0)), 1e-5f);
    // The child already hangs below the parent, so this would close a circle. It is refused with a
    // logged error, not an exception.
    parent->SetParent(child);
    ExpectError("inside itself");
}

TEST_F(SceneTest, AWriteThatChangesNothingMovesNothing) {
    const Ref<Object> parent = Object::Create("parent");
    const Ref<Object> child = Object::Create("child");
    child->SetParent(parent);
    parent->SetLocalPose({1, 0, 2}, FromEuler({0, 30, 0}));
    const auto versions = [&] { return std::pair(parent->TransformVersion(), child->TransformVersion()); };
    // A version tells a change from the pose that was last read.
    child->Position();
    const auto before = versions();

    parent->SetLocalPose({1, 0, 2}, FromEuler({0, 30, 0}));
    // The parent has no parent of its own, so its world pose is its local pose, and writing back
    // what was read must not count as a change either.
    parent->SetPose(parent->Position(), parent->Rotation());
    EXPECT_EQ(versions(), before);

    // A zero that changes its sign is a change.
    parent->SetLocalPosition({1, -0.0f, 2});
    // Comparing with == would not do, as -0.0f equals 0.0f.
    EXPECT_TRUE(std::signbit(parent->LocalPosition().y));
    EXPECT_GT(versions().first, before.first);
    // The child was not written to, but its world pose hangs on the parent, so its version rises
    // too.
    EXPECT_GT(versions().second, before.second);
}

TEST_F(SceneTest, ATreeMovedAgainBeforeItIsReadTellsEveryWriteAndReadsTheLast) {
    const Ref<Object> root = Object::Create("root");
    const Ref<Object> middle = Object::Create("middle", root);
    const Ref<Object> leaf = Object::Create("leaf", middle);
    middle->SetLocalPosition({0, 1, 0});
    leaf->SetLocalPosition({0, 0, 2});
    // The watcher comes to a tree whose poses have never been read, and another comes with a branch put beside it.
    const Ref<Watcher> below = leaf->Add<Watcher>();
    const Ref<Object> side = Object::Create("side", root);
    const Ref<Object> branch = Object::Create("branch");
    const Ref<Watcher> onBranch = branch->Add<Watcher>();
    branch->SetParent(side, Keep::LocalPose);
    // Whatever the setup has told the watcher is left out of the counts below.
    const int movesBefore = below->moves;

    // Nothing reads a pose between these writes. An engine that puts off working out poses must
    // still tell the watchers three times.
    for (int move = 1; move <= 3; ++move) root->SetLocalPosition({static_cast<float>(move), 0, 0});
    EXPECT_EQ(below->moves - movesBefore, 3);
    EXPECT_EQ(onBranch->moves, 4) << "once for its new parent, then once for each write";
    // The sum of root (3, 0, 0), middle (0, 1, 0) and leaf (0, 0, 2).
    EXPECT_TRUE(IsNear(leaf->Position(), {3, 1, 2}));

    const std::uint32_t read = leaf->TransformVersion();
    root->SetLocalRotation(FromEuler({0, 90, 0}));
    root->SetLocalPosition({0, 0, 0});
    EXPECT_GT(leaf->TransformVersion(), read);
    // The quarter turn takes the leaf's offset of (0, 1, 2) from the root to (2, 1, 0).
    EXPECT_TRUE(IsNear(leaf->Position(), {2, 1, 0}));
    // Three moves, one rotation and one more position.
    EXPECT_EQ(below->moves - movesBefore, 5);
}

TEST_F(SceneTest, ASimulatedPoseIsToldToAllButTheSimulationWatchersOnItsOwnObject) {
    const Ref<Object> parent = Object::Create("parent");
    parent->SetLocalPosition({1, 0, 0});
    const Ref<Object> moved = Object::Create("moved", parent);
    const Ref<Object> child = Object::Create("child", moved);
    const Ref<Watcher> plain = moved->Add<Watcher>();
    const Ref<SimulationWatcher> own = moved->Add<SimulationWatcher>();
    const Ref<SimulationWatcher> below = child->Add<SimulationWatcher>();

    // The pose is given in world space. With the parent at (1, 0, 0) it becomes the local position
    // (-1, 2, 0).
    moved->ShowSimulatedPose({0, 2, 0}, FromEuler({0, 90, 0}));
    EXPECT_EQ(plain->moves, 1);
    EXPECT_EQ(own->moves, 0);
    EXPECT_EQ(below->moves, 1);
    EXPECT_TRUE(IsNear(moved->LocalPosition(), {-1, 2, 0}));
    moved->ShowSimulatedPose({0, 2, 0}, FromEuler({0, 90, 0}));
    EXPECT_EQ(plain->moves, 1) << "a pose that changes nothing tells no one";

    // An ordinary write reaches all three watchers, including the one that ignored the simulated
    // pose.
    moved->SetPose({0, 3, 0}, Quat());
    EXPECT_EQ(plain->moves, 2);
    EXPECT_EQ(own->moves, 1);
    EXPECT_EQ(below->moves, 2);
}

TEST_F(SceneTest, APoseReadWithoutTheMatrixHasTheBitsOfTheMatrix) {
    const Ref<Object> root = Object::Create("root");
    const Ref<Object> parent = Object::Create("parent", root);
    const Ref<Object> object = Object::Create("object", parent);
    root->SetLocalPose({3, -0.0f, 1e-7f}, FromEuler({10, 200, -30}));
    // Uneven scale above a turned parent makes the two ways of reading likely to differ if they
    // round differently.
    root->SetLocalScale({1, 2, 0.5f});
    parent->SetLocalPose({0.1f, 0.2f, -7}, FromEuler({-45, 33, 90}));
    const Vec3 positions[] = {{0, 0, 0}, {-0.0f, 0, -0.0f}, {1.3f, -2.7f, 1e6f}, {1e-30f, 3, -0.3f}};
    for (const Vec3& position : positions) {
        object->SetLocalPose(position, FromEuler({position.y * 40, 17, position.x}));
        // Read first, straight after the write, so it cannot profit from anything the separate
        // reads below work out.
        const auto [seen, turned] = object->PositionAndRotation();
        const Vec3 read = object->Position();
        const Quat readRotation = object->Rotation();
        // Bits are compared because == would let a zero of the wrong sign pass.
        for (int axis = 0; axis < 3; ++axis)
            EXPECT_EQ(std::bit_cast<std::uint32_t>(seen[axis]), std::bit_cast<std::uint32_t>(read[axis]));
        for (int axis = 0; axis < 4; ++axis)
            EXPECT_EQ(std::bit_cast<std::uint32_t>(turned[axis]), std::bit_cast<std::uint32_t>(readRotation[axis]));
    }
}

// Has data and a virtual table, so that Talker does not start at the address of the component. A
// cast that forgets to shift the pointer then shows.
struct Padding {
    virtual ~Padding() = default;
    double bytes[3] = {};
};

struct Talker {
    virtual ~Talker() = default;
    virtual int Word() const = 0;
};

/// Forty kinds of component, more than the lookups of types keep at once: every third one talks, from behind
/// another base so that its interface lies elsewhere in it.
template <int N>
struct Talking : Component, Padding, Talker {
    int Word() const override { return N; }
};

template <int N>
struct Silent : Component {};

// Kind<3> is Talking<3>, for example, and Kind<4> is Silent<4>.
template <int N>
using Kind = std::conditional_t<N % 3 == 0, Talking<N>, Silent<N>>;

// The fold over the comma adds the kinds from left to right, and the list of words expected below
// relies on that order.
template <int... N>
void AddKinds(Object& object, std::integer_sequence<int, N...>) {
    (object.Add<Kind<N>>(), ...);
}

TEST_F(SceneTest, ComponentsAreFoundByTheirInterfacesWhateverTheirKind) {
    const Ref<Object> object = Object::Create("kinds");
    AddKinds(*object, std::make_integer_sequence<int, 40>());
    // Repeated, so that lookups are also right when the same types are asked for again.
    for (int round = 0; round < 3; ++round) {
        std::vector<int> words;
        for (const Ref<Talker>& talker : object->GetAll<Talker>()) words.push_back(talker->Word());
        EXPECT_EQ(words, std::vector<int>({0, 3, 6, 9, 12, 15, 18, 21, 24, 27, 30, 33, 36, 39}));
        for (const auto& component : object->ComponentList()) {
            // The language's own cast is the measure: the same shifted address for a talking kind,
            // null for a silent one.
            EXPECT_EQ(CastTo<Talker>(component.get()), dynamic_cast<Talker*>(component.get()));
            EXPECT_EQ(CastTo<Padding>(component.get()), dynamic_cast<Padding*>(component.get()));
        }
    }
    EXPECT_FALSE(object->Get<Probe>());
    EXPECT_EQ(CastTo<Talker>(nullptr), nullptr);
}

TEST_F(SceneTest, MessagesReachDescribedMethods) {
    Scenes::Load("Two");
    // Throws away the words of the load.
    Trace();
    const std::string word = "hello";
    EXPECT_TRUE(Scenes::FindObject("a")->Send("Note", ValueOf(word)));
    // An unknown method gives false and logs no error, which the teardown would otherwise report.
    EXPECT_FALSE(Scenes::FindObject("a")->Send("Unknown"));
    EXPECT_EQ(Trace(), "a:hello ");
}

}  // namespace

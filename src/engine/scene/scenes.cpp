/*
 * Keeps the list of loaded scenes, replaces or adds to it, and searches the objects in them. A
 * load first reads its file into detached roots; Activate then unloads what has to go, attaches
 * the roots and runs their hooks. Asynchronous loads and unloads take the same path, but Run
 * chains them so that each waits for the one before. A further scene outside the list holds the
 * objects that survive loads: searches and counts see it, while Unload passes it by.
 */
#include "engine/scene/scenes.h"

#include "engine/content/assets.h"
#include "engine/content/tree_reader.h"
#include "engine/runtime/log.h"
#include "engine/scene/lifecycle.h"
#include "engine/scene/trees.h"

namespace engine {

namespace {

std::vector<std::shared_ptr<Scene>> loaded;
/// Holds the objects that survive loads.
std::shared_ptr<Scene> lasting;
Ref<Scene> active;
Task<> lastOperation;

std::string PathOf(std::string_view sceneName) {
    return fmt::format("scenes/{}", sceneName);
}

std::vector<std::unique_ptr<Object>> ReadRoots(std::string_view sceneName) {
    TreeReader reader;
    // If this or the next step throws, the unique pointers free what was built, and no loaded
    // scene has been touched yet.
    std::vector<std::unique_ptr<Object>> roots = reader.BuildScene(PathOf(sceneName));
    reader.ReadFields();
    return roots;
}

Ref<Object> FindActive(Object& object, const std::function<bool(const Object&)>& matches) {
    // An inactive object hides everything below it, so an active child of an inactive parent is
    // not found.
    if (!object.IsActive()) return nullptr;
    if (matches(object)) return &object;
    for (const auto& child : object.ChildList()) {
        if (const Ref<Object> found = FindActive(*child, matches)) return found;
    }
    return nullptr;
}

Ref<Object> FindActive(const std::function<bool(const Object&)>& matches) {
    for (const Ref<Object>& root : Scenes::AllRoots()) {
        if (const Ref<Object> found = FindActive(*root, matches)) return found;
    }
    return nullptr;
}

int CountTree(const Object& object) {
    int count = 1;
    for (const auto& child : object.ChildList()) count += CountTree(*child);
    return count;
}

Routine UnloadNextFrame(Ref<Scene> scene) {
    co_await NextFrame();
    Scenes::Unload(scene);
}

}  // namespace

std::vector<Ref<Object>> Scene::Roots() const {
    std::vector<Ref<Object>> list;
    list.reserve(roots.size());
    for (const auto& root : roots) list.push_back(root.get());
    return list;
}

bool Scenes::Exists(std::string_view name) {
    return Assets::Exists(PathOf(name));
}

Ref<Scene> Scenes::Load(std::string_view name, LoadMode mode) {
    // The roots are read before Activate starts, so a faulty file throws while the old scenes are
    // still loaded.
    return Activate(std::string(name), ReadRoots(name), mode);
}

std::shared_ptr<SceneOperation> Scenes::LoadAsync(std::string name, LoadMode mode) {
    auto operation = std::make_shared<SceneOperation>();
    Run(operation, LoadOverFrames(operation, std::move(name), mode));
    return operation;
}

std::shared_ptr<SceneOperation> Scenes::UnloadAsync(Ref<Scene> scene) {
    auto operation = std::make_shared<SceneOperation>();
    Run(operation, UnloadNextFrame(scene));
    return operation;
}

Task<> Scenes::Run(std::shared_ptr<SceneOperation> operation, Routine work) {
    // Takes its place at the tail before it waits, so an operation started meanwhile waits for
    // this one.
    const Task<> previous = std::exchange(lastOperation, operation->Done());
    if (!previous.IsDone()) co_await previous;
    try {
        co_await work;
    } catch (const std::exception& error) {
        Log::Error("{}", error.what());
        operation->failed = true;
    }
    // A failed operation is completed in the same way, or those queued behind it would wait for
    // ever.
    operation->progress = 1;
    operation->completion.Complete();
    operation->Completed.Raise();
}

Routine Scenes::LoadOverFrames(std::shared_ptr<SceneOperation> operation, std::string name, LoadMode mode) {
    co_await NextFrame();
    std::vector<std::unique_ptr<Object>> roots = ReadRoots(name);
    operation->progress = SceneOperation::ReadyProgress;
    // Even a load that is allowed to activate waits one frame here, so its ready progress of 0.9
    // can be seen.
    do {
        co_await NextFrame();
    } while (!operation->activationAllowed);
    Activate(std::move(name), std::move(roots), mode);
}

Ref<Scene> Scenes::Activate(std::string name, std::vector<std::unique_ptr<Object>> roots, LoadMode mode) {
    // Unload runs hooks and handlers that may change the list, so its last entry is read afresh
    // each time.
    if (mode == LoadMode::Replace) {
        while (!loaded.empty()) Unload(loaded.back().get());
    }
    const Ref<Scene> scene = Create(std::move(name));
    if (!active) SetActive(scene);

    std::vector<Object*> added;
    added.reserve(roots.size());
    // The whole set of roots is in the scene before the first hook runs, so hooks can find objects
    // of other roots.
    for (auto& root : roots) added.push_back(&Trees::Attach(std::move(root), *scene));
    Lifecycle::Introduce(added);
    Contain("a handler of a scene load", [&] { Loaded.Raise(scene, mode); });
    return scene;
}

Ref<Scene> Scenes::Create(std::string name) {
    return loaded.emplace_back(std::make_shared<Scene>(std::move(name))).get();
}

void Scenes::Unload(Ref<Scene> scene) {
    const auto place = std::ranges::find(loaded, scene.Get(), &std::shared_ptr<Scene>::get);
    if (place == loaded.end()) return;
    // Keeps the scene alive while its hooks run. It leaves the list first, so a hook that unloads
    // it again finds nothing to do.
    const std::shared_ptr<Scene> leaving = *place;
    loaded.erase(place);
    DestroyRoots(*leaving);
    // The reference to the active scene reads as null once that scene has expired, and the test
    // below relies on this.
    leaving->Expire();
    Lifecycle::Bury(leaving);
    if (!active && !loaded.empty()) SetActive(loaded.front().get());
    Contain("a handler of a scene unload", [&] { Unloaded.Raise(leaving->Name()); });
}

void Scenes::DestroyRoots(Scene& scene) {
    // Destroy hooks may add roots. One that is being destroyed further up the stack is left to that call.
    const auto isAlive = [](const std::unique_ptr<Object>& root) { return !root->dying; };
    while (std::ranges::any_of(scene.roots, isAlive)) {
        // Walks a copy, because destroying a root changes the list. A hook may also have destroyed
        // a later root or moved it to another scene, hence the test.
        for (const Ref<Object>& root : scene.Roots()) {
            if (root && root->scene == &scene) root->DestroyNow();
        }
    }
}

void Scenes::UnloadAll() {
    // Hooks of the lasting objects may load scenes again, so both are checked until nothing is
    // left.
    while (!loaded.empty() || lasting) {
        while (!loaded.empty()) Unload(loaded.back().get());
        if (!lasting) continue;
        DestroyRoots(*lasting);
        Lifecycle::Bury(std::move(lasting));
    }
    lastOperation = {};
}

std::vector<Ref<Scene>> Scenes::All() {
    std::vector<Ref<Scene>> list;
    list.reserve(loaded.size());
    for (const auto& scene : loaded) list.push_back(scene.get());
    return list;
}

Ref<Scene> Scenes::Find(std::string_view name) {
    const auto found = std::ranges::find(loaded, name, &Scene::Name);
    return found == loaded.end() ? nullptr : found->get();
}

Ref<Scene> Scenes::Active() {
    // Sets the reference directly, so falling back on a scene raises no ActiveChanged.
    if (!active) active = loaded.empty() ? Create("Untitled") : loaded.front().get();
    return active;
}

void Scenes::SetActive(Ref<Scene> scene) {
    if (!scene || scene == active) return;
    active = scene;
    Contain("a handler of a scene change", [] { ActiveChanged.Raise(); });
}

void Scenes::Move(Object& object, Scene& scene) {
    object.SetParent(nullptr);
    if (!object.dying) Trees::Attach(Trees::Detach(object), scene);
}

void Scenes::KeepAcrossLoads(Object& object) {
    if (!lasting) lasting = std::make_shared<Scene>("Lasting");
    Move(*object.Root(), *lasting);
}

std::vector<Ref<Object>> Scenes::AllRoots() {
    std::vector<Ref<Object>> roots = lasting ? lasting->Roots() : std::vector<Ref<Object>>();
    for (const auto& scene : loaded) {
        for (const auto& root : scene->roots) roots.push_back(root.get());
    }
    return roots;
}

Ref<Object> Scenes::FindObject(std::string_view name) {
    return FindActive([name](const Object& object) { return object.Name() == name; });
}

Ref<Object> Scenes::FindTagged(std::string_view tag) {
    return FindActive([tag](const Object& object) { return object.HasTag(tag); });
}

int Scenes::ObjectCount() {
    int count = 0;
    for (const Ref<Object>& root : AllRoots()) count += CountTree(*root);
    return count;
}

}  // namespace engine

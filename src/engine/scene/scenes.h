#pragma once

#include "engine/scene/component.h"

namespace engine {

/// The owner of a set of root objects that are loaded and unloaded together.
class Scene final : public Tracked {
public:
    explicit Scene(std::string name) : name(std::move(name)) {}

    const std::string& Name() const { return name; }
    std::vector<Ref<Object>> Roots() const;
    /// The list itself, for walks that change nothing.
    std::span<const std::unique_ptr<Object>> RootList() const { return roots; }

private:
    friend class Object;
    friend class Scenes;
    friend class Trees;

    std::string name;
    std::vector<std::unique_ptr<Object>> roots;
};

enum class LoadMode { Replace, Additive };

/// A load or an unload that takes some frames. Operations run one after another. `co_await operation->Done()`.
class SceneOperation {
public:
    /// The progress of a load that is ready but held back.
    static constexpr float ReadyProgress = 0.9f;

    float Progress() const { return progress; }
    bool IsDone() const { return completion.IsDone(); }
    /// True when it is done without its effect; the reason was logged.
    bool HasFailed() const { return failed; }
    Task<> Done() const { return completion.GetTask(); }
    /// While false, a load stops short of putting its objects into the world, and later operations wait.
    void SetActivationAllowed(bool allowed) { activationAllowed = allowed; }

    Event<> Completed;

private:
    friend class Scenes;

    TaskSource<> completion;
    float progress = 0;
    bool activationAllowed = true;
    bool failed = false;
};

/// The loaded scenes. The scene "Game" is the content file "scenes/Game.json".
class Scenes {
public:
    static bool Exists(std::string_view name);
    /// Loads it inside this call. A fault in its file throws and leaves the loaded scenes as they are.
    static Ref<Scene> Load(std::string_view name, LoadMode mode = LoadMode::Replace);
    static std::shared_ptr<SceneOperation> LoadAsync(std::string name, LoadMode mode = LoadMode::Replace);
    /// An empty scene, added to the loaded ones.
    static Ref<Scene> Create(std::string name);
    static void Unload(Ref<Scene> scene);
    static std::shared_ptr<SceneOperation> UnloadAsync(Ref<Scene> scene);

    /// In the order of their loading.
    static std::vector<Ref<Scene>> All();
    static Ref<Scene> Find(std::string_view name);
    /// The scene that gets new root objects. There always is one.
    static Ref<Scene> Active();
    static void SetActive(Ref<Scene> scene);
    /// Makes the object a root of that scene.
    static void Move(Object& object, Scene& scene);
    /// Lets the object's whole tree survive every load.
    static void KeepAcrossLoads(Object& object);

    /// The roots of all scenes, those that survive loads first.
    static std::vector<Ref<Object>> AllRoots();
    /// The first active object of that name, or with that tag. These searches are slow.
    static Ref<Object> FindObject(std::string_view name);
    static Ref<Object> FindTagged(std::string_view tag);
    template <class T>
    static std::vector<Ref<T>> FindAll(Inactive inactive = Inactive::Skip) {
        std::vector<Ref<T>> found;
        for (const Ref<Object>& root : AllRoots()) {
            if (root->IsActive() || inactive == Inactive::Include) root->CollectInChildren(found, inactive);
        }
        return found;
    }
    template <class T>
    static Ref<T> FindFirst(Inactive inactive = Inactive::Skip) {
        const std::vector<Ref<T>> found = FindAll<T>(inactive);
        return found.empty() ? nullptr : found.front();
    }
    /// How many objects there are in all scenes.
    static int ObjectCount();

    /// After the creation and enable hooks of the scene's objects.
    static inline Event<Ref<Scene>, LoadMode> Loaded;
    /// With the name of the scene, after its objects were destroyed.
    static inline Event<const std::string&> Unloaded;
    static inline Event<> ActiveChanged;

private:
    friend class Application;

    static Ref<Scene> Activate(std::string name, std::vector<std::unique_ptr<Object>> roots, LoadMode mode);
    static Task<> Run(std::shared_ptr<SceneOperation> operation, Routine work);
    static Routine LoadOverFrames(std::shared_ptr<SceneOperation> operation, std::string name, LoadMode mode);
    static void DestroyRoots(Scene& scene);
    static void UnloadAll();
};

}  // namespace engine

/*
 * Runs the game loop and carries scene objects and their components from creation to release, for
 * a single engine per process. RunActivation creates and enables components; a newly enabled one
 * waits in pendingStarts_ until RunPendingStarts gives it its first-frame callback, and only then
 * does it join the per-frame lists that Dispatch walks. RunFrame fixes the order of input, physics
 * steps, updates, tweens, rendering and destruction. Destroying has two stages: callbacks run and
 * the object is unlinked first, then its memory waits in the dead lists until ReleaseDead.
 * Callbacks may enable, destroy or instantiate at nearly any point, so the walks hold Ref handles
 * and test them again after each call.
 */
#include "engine/core/Engine.h"

#include <malloc.h>

#include <algorithm>

#include "engine/content/ContentDatabase.h"
#include "engine/content/EngineTypes.h"
#include "engine/content/Fields.h"
#include "engine/content/Template.h"
#include "engine/core/DataDirectory.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneOwner.h"

namespace engine {

namespace {
// Set by the constructor and cleared as the last act of the destructor, so Current() still works
// while services, scenes and content are being torn down.
Engine* current = nullptr;
// Given DispatchListId::Count it yields the number of lists (5), which DisableComponent uses as
// its loop bound.
constexpr int ListIndex(DispatchListId id) {
    return static_cast<int>(id);
}
}  // namespace

// What the scene manager may do with the engine (SceneOwner), and nothing else of it.
class Engine::SceneAccess final : public SceneOwner {
public:
    // Being nested in Engine, this class can reach the private walks and the clock, while the
    // scene manager sees nothing but the SceneOwner interface.
    explicit SceneAccess(Engine& engine) : engine_(engine) {}
    ContentDatabase& SceneContent() override { return engine_.Content(); }
    uint64_t FrameCount() const override { return engine_.time_.FrameCount(); }
    void ActivateRoot(SceneObject& root) override { engine_.RunActivation(root); }
    void DestroyNow(SceneObject& object) override { engine_.DestroyObjectNow(object); }

private:
    Engine& engine_;
};

Engine::Engine(EngineConfig config) : config_(std::move(config)) {
    // Checked before anything is set up, so a refused second engine leaves `current` pointing at
    // the first.
    if (current) throw std::logic_error("an engine is already running in this process");
    current = this;
    RegisterEngineTypes();
    // Without a configured directory the rules of ResolveDataDirectory apply from their second
    // step on, since no option is passed: XDG_DATA_HOME, then HOME, then the working directory.
    auto dataPath =
        config_.dataDirectory.empty() ? ResolveDataDirectory(std::nullopt, "PuffRun") : config_.dataDirectory;
    application_.Configure("PuffRun", dataPath, config_.isEditor);
    content_ = std::make_unique<ContentDatabase>(config_.contentRoot);
    // Made before the scene manager, which is constructed with a reference to it.
    sceneAccess_ = std::make_unique<SceneAccess>(*this);
    scenes_ = std::make_unique<SceneManager>(*sceneAccess_);
    // Room for a busy frame's destructions (items taken, their colliders), so that the lists do
    // not grow in the middle of a level.
    constexpr size_t kReservedDestructions = 64;
    for (auto* list : {&destroyQueue_, &destroyScratch_}) list->reserve(kReservedDestructions);
    deadObjects_.reserve(kReservedDestructions);
    deadComponents_.reserve(kReservedDestructions);
}

Engine::~Engine() {
    // Runs while services, scenes and content still exist, because the quit and destroy callbacks
    // may use them. It does nothing when Shutdown was already called by hand.
    Shutdown();
    // Services may hold engine objects; they go before the scenes' storage.
    for (auto it = serviceOrder_.rbegin(); it != serviceOrder_.rend(); ++it) services_.erase(typeid(**it));
    scenes_.reset();
    // Catches whatever tearing down the services and scenes put on the dead lists, while the
    // content database is still there.
    ReleaseDead();
    content_.reset();
    current = nullptr;
}

Engine& Engine::Current() {
    if (!current) throw std::logic_error("no engine is running");
    return *current;
}

bool Engine::HasCurrent() {
    return current != nullptr;
}

void Engine::LoadProjectSettings() {
    const char* file = "project.json";
    // The settings file is optional; without it the clock, the quality levels and the scene list
    // keep the values they already have.
    if (!content_->Exists(file)) return;
    nlohmann::json doc = content_->ReadJson(file);
    LoadContext context(*content_, file);
    if (!doc.is_object()) context.Fail(std::string("expected an object, found ") + JsonKindName(doc));
    static const char* known[] = {"physicsStepSeconds", "maxPhysicsStepsPerFrame", "scenes",
                                  "qualityLevels",      "defaultQuality",          "layers"};
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        // An unknown key is reported rather than ignored, so a misspelt setting cannot silently
        // leave a default in force. A new setting must therefore be added to `known` as well as
        // read below.
        if (std::find(std::begin(known), std::end(known), it.key()) == std::end(known)) {
            auto scope = context.At(it.key());
            context.Fail("unknown setting '" + it.key() + "'");
        }
    }
    // Read as a field of that kind would be, and checked against `range` in the same words.
    auto read = [&](const char* key, auto& target, std::optional<NumberRange> range = std::nullopt) {
        // A missing key leaves `target` untouched and returns false, so callers load the current
        // value into it beforehand and need no separate default.
        auto found = doc.find(key);
        if (found == doc.end()) return false;
        auto scope = context.At(key);
        using V = std::decay_t<decltype(target)>;
        InstanceContext none({});
        auto apply = FieldReader<V>::Compile(*found, context);
        // The range is checked before `apply`, so a number outside it never reaches the target.
        if (range) range->Check(*found, context, detail::IntegerNumbers<V> ? "an integer" : "a number");
        apply(target, none);
        return true;
    };
    double step = time_.PhysicsStepSecondsExact();
    // A step shorter than this cannot keep up with any frame rate (and below a float's precision
    // the world would step by zero); a longer one is no simulation at all.
    constexpr double kShortestStep = 1e-4, kLongestStep = 1;
    if (read("physicsStepSeconds", step, Within(kShortestStep, kLongestStep))) time_.SetPhysicsStepSeconds(step);
    int cap = time_.MaxPhysicsStepsPerFrame();
    if (read("maxPhysicsStepsPerFrame", cap, AtLeast(1))) time_.SetMaxPhysicsStepsPerFrame(cap);
    std::vector<std::string> scenes;
    if (read("scenes", scenes)) scenes_->SetBuildList(scenes);
    std::vector<std::string> quality = application_.QualityNames();
    read("qualityLevels", quality);
    // The default is the last level of the list just read, so qualityLevels has to be read first.
    // With levels "Low" and "High" and no defaultQuality, "High" is chosen and the index passed on
    // below is 1.
    std::string defaultQuality = quality.empty() ? "" : quality.back();
    read("defaultQuality", defaultQuality);
    auto level = std::find(quality.begin(), quality.end(), defaultQuality);
    // An empty list of levels ends here too, as no name can be found in it. The code below relies
    // on Fail not returning: `level` would otherwise be end() and the index one past the last
    // level.
    if (level == quality.end()) {
        auto scope = context.At("defaultQuality");
        context.Fail("\"" + defaultQuality + "\" is not one of the quality levels");
    }
    application_.SetQualityNames(quality, static_cast<int>(level - quality.begin()));
    std::vector<std::string> layers;
    if (read("layers", layers)) {
        auto scope = context.At("layers");
        if (layers.size() > ContentDatabase::kLayerCount)
            context.Fail(Format("expected at most {0} layer names, found {1}", ContentDatabase::kLayerCount,
                                layers.size()));
        // Searches only the names before position i; a result other than the end of that prefix is
        // a repeat. For "A", "B", "A" the search at i = 2 covers the first two names and stops at
        // index 0, so the third entry is the one reported.
        for (size_t i = 0; i < layers.size(); ++i)
            if (std::find(layers.begin(), layers.begin() + static_cast<std::ptrdiff_t>(i), layers[i]) !=
                layers.begin() + static_cast<std::ptrdiff_t>(i)) {
                auto inner = context.At(i);
                context.Fail("the layer name \"" + layers[i] + "\" is given twice");
            }
        content_->SetLayerNames(layers);
    }
}

Preferences& Engine::GetPreferences() {
    // Created on first use, so a run that never asks for preferences has none to save:
    // SendApplicationPause and Shutdown both test the pointer first.
    if (!preferences_)
        preferences_ =
            std::make_unique<Preferences>(application_.PersistentDataPath() / Preferences::kFileName);
    return *preferences_;
}

// ---- the frame ----

void Engine::RunFrame(double seconds, double realSeconds) {
    time_.BeginFrame(seconds, realSeconds);
    // Routines take their times from the clock, so this has to follow BeginFrame; otherwise waits
    // would be judged by the previous frame's times.
    routines_.SetTimes(time_.GameTime(), time_.RealTime());

    input_.BeginFrame();  // 1
    RunHooks(FramePhase::FrameStart);
    RunPendingStarts();  // 2

    // This can be zero, in which case the frame has no OnPhysicsStep and the pending starts are
    // handled before the update instead.
    const int steps = time_.PhysicsStepsDue();  // 3
    for (int i = 0; i < steps; ++i) {
        time_.BeginPhysicsStep();
        // Repeated in each step, so a component enabled during one step gets OnFirstFrame before
        // the OnPhysicsStep of the next.
        RunPendingStarts();
        RunHooks(FramePhase::BeforePhysicsStep);
        Dispatch(DispatchListId::PhysicsStep, &Component::OnPhysicsStep, "OnPhysicsStep");
        RunHooks(FramePhase::PhysicsAnimation);
        RunHooks(FramePhase::PhysicsSimulation);
        routines_.ResumePhysicsStep();
        time_.EndPhysicsStep();
    }

    RunHooks(FramePhase::PointerDispatch);  // 4

    // Picks up components enabled by the physics steps or the pointer hooks, so that they take
    // part in this frame's OnUpdate.
    RunPendingStarts();  // 5
    Dispatch(DispatchListId::Update, &Component::OnUpdate, "OnUpdate");
    routines_.ResumeFrame();

    RunHooks(FramePhase::Tweens);  // 6
    RunHooks(FramePhase::Animators);
    Dispatch(DispatchListId::LateUpdate, &Component::OnLateUpdate, "OnLateUpdate");

    RunHooks(FramePhase::Render);  // 7

    routines_.ResumeEndOfFrame();  // 8
    // Comes after rendering and the end-of-frame routines: an object passed to Destroy in OnUpdate
    // still gets its OnLateUpdate and is still there for the render hooks of that frame.
    ProcessDestroyQueue();
    scenes_->ProcessPending();
    // Last in the frame, so objects destroyed immediately in the middle of it keep their memory
    // until here, and code further up the call stack that still refers to them does not touch
    // freed storage.
    ReleaseDead();
}

// Keeps an exception inside the callback that threw it, so the remaining components still get
// theirs. The dispatch passes depend on this: one escaping through DispatchList::ForEach would
// skip its --passes_, and that list would never be compacted again.
template <class F>
void Engine::Guarded(Component& component, const char* callback, F&& call) {
    try {
        call();
    } catch (const std::exception& error) {
        Log::Error(Format("{0} [{1}.{2} on '{3}']", error.what(), component.TypeName(), callback,
                          component.owner_ ? component.owner_->Name() : std::string("?")));
    } catch (...) {
        Log::Error(Format("unknown exception [{0}.{1}]", component.TypeName(), callback));
    }
}

void Engine::Dispatch(DispatchListId list, void (Component::*callback)(), const char* name) {
    // A component that joins the list during the pass is first visited by the next one, and one
    // that leaves before its turn is skipped. The call through the member pointer is virtual, so
    // it reaches the override.
    lists_[ListIndex(list)].ForEach(
        [&](Component& component) { Guarded(component, name, [&] { (component.*callback)(); }); });
}

void Engine::RunHooks(FramePhase phase) {
    auto& hooks = hooks_[static_cast<int>(phase)];
    // Counts nested runs, since a hook may lead to another phase being run. Erasing waits for the
    // outermost run to end, because the outer loops still index into these vectors.
    ++runningHookPhases_;
    // The size is read afresh each round, so a hook added to this phase while it runs is called in
    // the same pass. The Hook itself sits behind a unique_ptr and stays put when the vector grows.
    for (size_t i = 0; i < hooks.size(); ++i) {
        Hook* hook = hooks[i].get();
        if (hook->removed) continue;
        try {
            hook->run();
        } catch (const std::exception& error) {
            Log::Error(std::string(error.what()));
        }
    }
    if (--runningHookPhases_ == 0 && hooksRemoved_) {
        for (auto& list : hooks_) std::erase_if(list, [](const auto& h) { return h->removed; });
        hooksRemoved_ = false;
    }
}

int Engine::AddFrameHook(FramePhase phase, std::function<void()> hook) {
    // Hooks and listeners draw from one counter, so an id belongs to either a hook or a listener,
    // and passing it to the wrong remove function removes nothing.
    int id = nextHookId_++;
    hooks_[static_cast<int>(phase)].push_back(std::make_unique<Hook>(Hook{id, std::move(hook)}));
    return id;
}

int Engine::AddPauseListener(std::function<void(bool)> listener) {
    int id = nextHookId_++;
    pauseListeners_.emplace_back(id, std::move(listener));
    return id;
}

int Engine::AddQuitListener(std::function<void()> listener) {
    int id = nextHookId_++;
    quitListeners_.emplace_back(id, std::move(listener));
    return id;
}

void Engine::RemoveListener(int id) {
    std::erase_if(pauseListeners_, [id](const auto& entry) { return entry.first == id; });
    std::erase_if(quitListeners_, [id](const auto& entry) { return entry.first == id; });
}

void Engine::RemoveFrameHook(int id) {
    // Only marks the hook at first: it may be the one now running, and erasing it would destroy
    // the function object in mid-call. With no phase running the erase follows at once; otherwise
    // RunHooks does it.
    for (auto& hooks : hooks_)
        for (auto& hook : hooks)
            if (hook->id == id) hook->removed = true;
    hooksRemoved_ = true;
    if (runningHookPhases_ == 0) {
        for (auto& list : hooks_) std::erase_if(list, [](const auto& h) { return h->removed; });
        hooksRemoved_ = false;
    }
}

void Engine::RunPendingStarts() {
    if (pendingStarts_.Empty()) return;
    // Components enabled by an OnFirstFrame land behind the range of this pass and wait for the
    // next call of RunPendingStarts.
    pendingStarts_.ForEach([&](Component& component) {
        // Taken off before the callback; this resets the slot to -1, so a later DisableComponent
        // finds nothing to remove here.
        pendingStarts_.Remove(component.pendingStartSlot_);
        if (!component.enabledState_ || component.started_) return;
        component.started_ = true;
        Ref<Component> alive(&component);
        if (component.callbacks_ & kCallbackFirstFrame)
            Guarded(component, "OnFirstFrame", [&] { component.OnFirstFrame(); });
        // OnFirstFrame may have disabled or destroyed the component, so both are tested again
        // before it enters the frame lists.
        if (alive && component.enabledState_) JoinFrameLists(component);
    });
}

// ---- component lifecycle ----

void Engine::JoinFrameLists(Component& component) {
    // Joins only the lists whose callback the type overrides. Each list keeps a pointer to the
    // component's slot field, so a component must not move in memory and has to leave its lists
    // before it is freed.
    const uint32_t mask = component.callbacks_;
    auto join = [&](DispatchListId list) {
        lists_[ListIndex(list)].Add(&component, component.slots_[ListIndex(list)]);
    };
    if (mask & kCallbackUpdate) join(DispatchListId::Update);
    if (mask & kCallbackLateUpdate) join(DispatchListId::LateUpdate);
    if (mask & kCallbackPhysicsStep) join(DispatchListId::PhysicsStep);
}

void Engine::CreateComponent(Component& component) {
    if (component.created_) return;
    // Set before the call, so OnCreate runs at most once even if it throws or sets off another
    // activation of the same object.
    component.created_ = true;
    Guarded(component, "OnCreate", [&] { component.OnCreate(); });
}

void Engine::EnableComponent(Component& component) {
    if (component.enabledState_) return;
    // The flag and the list entries are in place before OnEnable runs, so an OnEnable that
    // disables its own component finds a complete state to undo.
    component.enabledState_ = true;
    if (!component.started_)
        pendingStarts_.Add(&component, component.pendingStartSlot_);
    else
        JoinFrameLists(component);
    // The pause and quit lists are joined without waiting for the first frame, so a component that
    // has not started yet still hears of a pause or a quit.
    if (component.callbacks_ & kCallbackApplicationPause)
        lists_[ListIndex(DispatchListId::ApplicationPause)].Add(
            &component, component.slots_[ListIndex(DispatchListId::ApplicationPause)]);
    if (component.callbacks_ & kCallbackApplicationQuit)
        lists_[ListIndex(DispatchListId::ApplicationQuit)].Add(
            &component, component.slots_[ListIndex(DispatchListId::ApplicationQuit)]);
    Guarded(component, "OnEnable", [&] { component.OnEnable(); });
}

void Engine::DisableComponent(Component& component) {
    if (!component.enabledState_) return;
    component.enabledState_ = false;
    // Removing with a slot of -1 does nothing, so there is no need to know whether the component
    // was still waiting to start or which lists it had joined.
    pendingStarts_.Remove(component.pendingStartSlot_);
    for (int i = 0; i < ListIndex(DispatchListId::Count); ++i) lists_[i].Remove(component.slots_[i]);
    Guarded(component, "OnDisable", [&] { component.OnDisable(); });
}

namespace {
// Lists reused by the walks below, so that activating, deactivating and destroying allocate
// nothing once warm. Callbacks may start another walk while one is under way (an OnEnable that
// activates another object), so each walk leases a list of its own and hands it back emptied.
template <class T>
class ScratchList {
public:
    ScratchList() : list_(Take()) {}
    ~ScratchList() {
        // Clearing keeps the capacity, and that is what lets the next walk on this thread run
        // without allocating. The pool grows to the deepest nesting of walks seen so far.
        list_.clear();
        Free().push_back(std::move(list_));
    }
    ScratchList(const ScratchList&) = delete;
    ScratchList& operator=(const ScratchList&) = delete;
    std::vector<T>& operator*() { return list_; }

private:
    static std::vector<std::vector<T>>& Free() {
        thread_local std::vector<std::vector<T>> free;
        return free;
    }
    static std::vector<T> Take() {
        auto& free = Free();
        if (free.empty()) return {};
        std::vector<T> list = std::move(free.back());
        free.pop_back();
        return list;
    }
    std::vector<T> list_;
};

// The objects of a subtree in hierarchy order, as references that survive callbacks.
void CollectSubtree(SceneObject& root, std::vector<Ref<SceneObject>>& out) {
    // Parents come before their children, and the order is fixed at this moment: objects that a
    // callback adds to the subtree later are not part of the walk.
    out.emplace_back(&root);
    for (size_t i = 0; i < root.ChildCount(); ++i) CollectSubtree(*root.GetChild(i), out);
}
void ComponentsOf(SceneObject& object, std::vector<Ref<Component>>& out) {
    out.clear();
    for (size_t i = 0; i < object.ComponentCount(); ++i) out.emplace_back(object.GetComponentAt(i));
}
}  // namespace

// Each component gets OnCreate and then OnEnable before the next one is touched, so a parent's
// OnEnable comes before a child's OnCreate. A disabled component on an active object still gets
// OnCreate, only OnEnable is held back.
void Engine::RunActivation(SceneObject& root) {
    ScratchList<Ref<SceneObject>> objects;
    ScratchList<Ref<Component>> components;
    CollectSubtree(root, *objects);
    for (auto& object : *objects) {
        if (!object || !object->ActiveInHierarchy()) continue;
        ComponentsOf(*object, *components);
        for (auto& component : *components) {
            if (!component) continue;
            CreateComponent(*component);
            // OnCreate may have disabled or destroyed the component, or deactivated its object, so
            // everything is tested again before enabling.
            if (component && component->enabled_ && object && object->ActiveInHierarchy() &&
                !component->IsBeingDestroyed())
                EnableComponent(*component);
        }
    }
}

// Expects the active flags to be updated already: objects still active in the hierarchy are
// skipped.
void Engine::RunDeactivation(SceneObject& root) {
    ScratchList<Ref<SceneObject>> objects;
    ScratchList<Ref<Component>> components;
    CollectSubtree(root, *objects);
    for (auto& object : *objects) {
        if (!object || object->ActiveInHierarchy()) continue;
        ComponentsOf(*object, *components);
        for (auto& component : *components) {
            // Routines end with the object's activity, not with the component's enabled flag.
            if (component && component->routines_) component->routines_->StopAll();
            if (component && component->enabledState_) DisableComponent(*component);
        }
    }
}

void Engine::DestroyObjectNow(SceneObject& object) {
    // Stops a callback of this very destruction from starting it a second time. The whole subtree
    // is marked before the first callback runs, so destroying one of its children from there is a
    // no-op too.
    if (object.IsBeingDestroyed()) return;
    ScratchList<Ref<SceneObject>> objects;
    ScratchList<Ref<Component>> components;
    CollectSubtree(object, *objects);
    for (auto& member : *objects) member->MarkBeingDestroyed();
    // Flags first, as for a deactivation, then the callbacks.
    object.SetActiveFlagsRecursive(false);
    for (auto& member : *objects) {
        if (!member) continue;
        // The components are listed anew for each object and again in the second pass, as earlier
        // callbacks may have added or removed some.
        ComponentsOf(*member, *components);
        for (auto& component : *components) {
            if (component && component->routines_) component->routines_->StopAll();
            if (component && component->enabledState_) DisableComponent(*component);
        }
    }
    // A second pass, so the OnDisable calls of the whole subtree come before the first OnDestroy.
    for (auto& member : *objects) {
        if (!member) continue;
        ComponentsOf(*member, *components);
        for (auto& component : *components) {
            // A component whose object was never active has had no OnCreate and so gets no
            // OnDestroy.
            if (!component || !component->created_) continue;
            component->MarkBeingDestroyed();
            Guarded(*component, "OnDestroy", [&] { component->OnDestroy(); });
        }
    }
    // A callback may have destroyed a parent and taken this subtree along; `object` must not be
    // touched then.
    if (!(*objects).front()) return;
    std::unique_ptr<SceneObject> doomed = object.Unlink();
    if (!doomed) return;
    doomed->ForEachInHierarchy([](SceneObject& member) {
        member.MarkDead();
        for (size_t i = 0; i < member.ComponentCount(); ++i) member.GetComponentAt(i)->MarkDead();
    });
    deadObjects_.push_back(std::move(doomed));
}

void Engine::ReleaseDead() {
    // Destructors run no callbacks, but be safe against anything they might release in turn: what
    // they queue is released in the next round. The lists keep their capacity, so a frame that
    // destroys something allocates nothing here.
    while (!deadObjects_.empty() || !deadComponents_.empty()) {
        const size_t objects = deadObjects_.size();
        const size_t components = deadComponents_.size();
        // The pointer is moved into a local before the object dies, so a destructor that adds to
        // the list may make the vector grow without disturbing an element in use. Only the counted
        // entries are erased afterwards, and later additions keep the outer loop going.
        for (size_t i = 0; i < components; ++i)
            std::unique_ptr<Component> doomed = std::move(deadComponents_[i]);
        for (size_t i = 0; i < objects; ++i)
            std::unique_ptr<SceneObject> doomed = std::move(deadObjects_[i]);
        deadComponents_.erase(deadComponents_.begin(),
                              deadComponents_.begin() + static_cast<std::ptrdiff_t>(components));
        deadObjects_.erase(deadObjects_.begin(), deadObjects_.begin() + static_cast<std::ptrdiff_t>(objects));
    }
}

void Engine::DestroyComponentNow(Component& component) {
    if (component.IsBeingDestroyed()) return;
    SceneObject* owner = component.owner_;
    if (&component == owner->GetTransform()) {
        Log::Error("Can't destroy the transform of '" + owner->Name() +
                   "'; destroy the scene object instead");
        return;
    }
    Ref<Component> alive(&component);
    if (component.routines_) component.routines_->StopAll();
    if (component.enabledState_) DisableComponent(component);
    // OnDisable may already have led to the component's destruction, and the same holds for
    // OnDestroy below; going on would run its callbacks or remove it twice.
    if (!alive) return;
    component.MarkBeingDestroyed();
    if (component.created_) Guarded(component, "OnDestroy", [&] { component.OnDestroy(); });
    if (!alive) return;
    auto& components = owner->components_;
    // Searched only now, because the callbacks may have changed the owner's component list and any
    // earlier position could be stale.
    auto it = std::find_if(components.begin(), components.end(),
                           [&](const auto& c) { return c.get() == &component; });
    if (it != components.end()) {
        component.MarkDead();
        deadComponents_.push_back(std::move(*it));
        components.erase(it);
    }
}

void Engine::Destroy(Object* object, double delaySeconds) {
    if (!object) return;
    // The due time is in game time, and a negative delay counts as zero. A delay of 2 at game time
    // 10 is due at 12; a delay of 0 is due when this frame's queue is processed.
    destroyQueue_.push_back({Ref<Object>(object), time_.GameTime() + std::max(0.0, delaySeconds)});
}

void Engine::DestroyImmediate(Object* object) {
    if (!object) return;
    if (auto* sceneObject = dynamic_cast<SceneObject*>(object))
        DestroyObjectNow(*sceneObject);
    else if (auto* component = dynamic_cast<Component*>(object))
        DestroyComponentNow(*component);
}

void Engine::ProcessDestroyQueue() {
    if (destroyQueue_.empty()) return;
    // Objects destroyed by these callbacks with a deferred request are handled next frame.
    destroyScratch_.clear();
    // The callbacks append to destroyQueue_ while destroyScratch_ is being walked, so the swap
    // keeps the iteration valid. Entries not yet due go back into the queue.
    destroyScratch_.swap(destroyQueue_);
    const double now = time_.GameTime();
    for (auto& doomed : destroyScratch_) {
        if (!doomed.target) continue;
        // The tolerance absorbs rounding: ten additions of 0.1 give slightly less than 1, and an
        // object due at 1 should not wait another frame for that.
        if (doomed.time > now + 1e-9)
            destroyQueue_.push_back(std::move(doomed));
        else
            DestroyImmediate(doomed.target.Get());
    }
    destroyScratch_.clear();
}

// ---- application ----

void Engine::SendApplicationPause(bool paused) {
    application_.SetPaused(paused);
    lists_[ListIndex(DispatchListId::ApplicationPause)].ForEach([&](Component& component) {
        Guarded(component, "OnApplicationPause", [&] { component.OnApplicationPause(paused); });
    });
    // Calls a copy, as a listener may add or remove listeners. One removed during the round is
    // still called in it.
    auto listeners = pauseListeners_;
    for (auto& [id, listener] : listeners) listener(paused);
    // Saved after the components and listeners have run, so what they write on a pause reaches the
    // disk; nothing is saved on resuming.
    if (paused && preferences_) preferences_->Save();
}

void Engine::Shutdown() {
    if (shutDown_) return;
    // Set before any callback, so a Shutdown called from one of them returns at once.
    shutDown_ = true;
    application_.SetQuitting();
    Dispatch(DispatchListId::ApplicationQuit, &Component::OnApplicationQuit, "OnApplicationQuit");
    auto listeners = quitListeners_;
    for (auto& [id, listener] : listeners) listener();
    scenes_->UnloadAll();
    ReleaseDead();
    // Comes after the scenes are unloaded, so preferences written in OnDestroy are saved as well.
    if (preferences_) preferences_->Save();
}

// ---- look-ups ----

SceneObject* Engine::FindWithTag(std::string_view tag) const {
    SceneObject* found = nullptr;
    scenes_->ForEachScene([&](const Scene& scene) {
        for (size_t i = 0; !found && i < scene.RootCount(); ++i)
            scene.GetRoot(i)->ForEachInHierarchy(
                [&](SceneObject& object) {
                    // Keeps the first match. The walk through the current root goes on without
                    // effect, and the remaining roots are then skipped.
                    if (!found && object.CompareTag(tag)) found = &object;
                },
                false);
    });
    return found;
}

std::vector<SceneObject*> Engine::FindAllWithTag(std::string_view tag) const {
    std::vector<SceneObject*> out;
    scenes_->ForEachScene([&](const Scene& scene) {
        for (size_t i = 0; i < scene.RootCount(); ++i)
            scene.GetRoot(i)->ForEachInHierarchy(
                [&](SceneObject& object) {
                    if (object.CompareTag(tag)) out.push_back(&object);
                },
                false);
    });
    return out;
}

SceneObject* Engine::Find(std::string_view path) const {
    size_t slash = path.find('/');
    std::string_view rootName = path.substr(0, slash);
    // "A/B/C" splits into the root name "A" and the rest "B/C"; without a slash the whole path is
    // the root name and the rest is empty.
    std::string_view rest = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    SceneObject* found = nullptr;
    scenes_->ForEachScene([&](const Scene& scene) {
        for (size_t i = 0; !found && i < scene.RootCount(); ++i) {
            SceneObject* root = scene.GetRoot(i);
            if (root->Name() != rootName || !root->ActiveInHierarchy()) continue;
            SceneObject* candidate = root->FindChild(rest);
            // A root of the right name whose child is missing or inactive does not end the search:
            // another root of the same name may still match.
            if (candidate && candidate->ActiveInHierarchy()) found = candidate;
        }
    });
    return found;
}

void Engine::DontDestroyOnLoad(SceneObject* object) {
    if (!object) return;
    if (object->Parent()) {
        Log::Warning("DontDestroyOnLoad only works for root objects ('" + object->Name() + "' has a parent)");
        return;
    }
    scenes_->MoveToSurvivorScene(*object);
}

// ---- templates ----

SceneObject* Engine::Instantiate(const Template& source, SceneObject* parent, bool worldPositionStays) {
    return InstantiateWith(source, parent, [&](Transform& root) {
        // The template's root values are local to the parent unless they are to stay world values.
        if (parent && worldPositionStays)
            root.SetWorldValues(root.LocalPosition(), root.LocalRotation(), root.LocalScale());
    });
}

SceneObject* Engine::Instantiate(const Template& source, const Vec3& position, const Quat& rotation,
                                 SceneObject* parent) {
    return InstantiateWith(source, parent,
                           [&](Transform& root) { root.SetPositionAndRotation(position, rotation); });
}

SceneObject* Engine::InstantiateWith(const Template& source, SceneObject* parent,
                                     const std::function<void(Transform&)>& place) {
    std::vector<SceneObject*> made;
    auto roots = source.GetBlueprint().Build(nullptr, made);
    // A child belongs to its parent's scene; an object without a parent goes into the active
    // scene.
    Scene* scene = parent ? parent->GetScene() : &scenes_->EnsureActiveScene();
    SceneObject* root = SceneObject::Link(std::move(roots.front()), parent, scene, static_cast<size_t>(-1));
    // Placed before any callback runs, so OnCreate already sees the final pose.
    place(*root->GetTransform());
    Ref<SceneObject> alive(root);
    if (root->RefreshActiveFlags() && root->ActiveInHierarchy()) RunActivation(*root);
    // The activation callbacks may have destroyed the new object, in which case the caller gets
    // null instead of a dangling pointer.
    return alive.Get();
}

}  // namespace engine

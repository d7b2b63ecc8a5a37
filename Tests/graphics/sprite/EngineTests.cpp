/*
 * Exercises the sprite engine through its public calls: passes over its task list, the ending and
 * clearing of objects, spawning, falling, placement and scaling. Task counts the calls it gets and
 * can act in the middle of a pass, while Host gives fixed answers that can be traced in the
 * expected numbers. Most tests set links and flags by hand and then let an engine call act on
 * them. New tasks and objects go to the front of engine.tasks, and several expectations rest on
 * that order.
 */
#include "SpriteRig.h"

#include <algorithm>

namespace corvath::test {
namespace {

// The default work is an empty lambda, because calling an empty std::function throws. A run is
// counted before its work starts, so a task that removes itself still counts it.
struct Task : SpriteTaskCallback {
    std::function<void()> work = [] {};
    int runs = 0, removals = 0;

    void run() override { ++runs, work(); }
    void removed() override { ++removals; }
};

// Its answers are constants a test can add up: the ground is 10, the camera shifts x by 100, and
// locate returns the code it was given as x.
struct Host : SpriteHost {
    SpriteScriptFile view;
    int guides = 0;

    void runScript(SpriteObject&) override {}
    void updateGround(SpriteObject& object) override { object.ground = 10; }
    SpriteScriptFile& makeModelView(SpriteKind, const SpriteFile*) override { return view; }
    void setupModelKind(SpriteObject&) override { ++guides; }
    SpriteObject* currentObject() override { return nullptr; }
    std::optional<ShortVector> locate(u8 code, SpriteObject&) override { return ShortVector{code, 0, 0}; }
    Matrix camera() override { return {kIdentityMatrix.m, {100, 0, 0}}; }
    void hostInstruction(SpriteObject&, u8, bool) override {}
    Bytes* hostBytes(const SpriteFile*) override { return nullptr; }
    void colourChanged(SpriteObject&) override {}
};

TEST(SpriteEngine, APassRunsWhatWasThereAtItsStartOnce)
{
    SpriteEngine engine;
    Task first, removed, last, added;
    // A new task goes ahead of the earlier ones, so adding them backwards makes first run first,
    // while removed is still waiting to be taken out.
    for (Task* task : {&last, &removed, &first})
        engine.addTask(*task, nullptr);
    first.work = [&] {
        engine.taskMark = true;
        engine.addTask(added, nullptr);
        engine.removeTask(removed);
        engine.removeTask(first);
    };
    // With three frames to skip, four calls make one pass: last, which nothing removes, runs once.
    // The task added during that pass stays at 0.
    engine.skipFrames = 3;
    for (int frame = 0; frame < 4; ++frame)
        engine.runTasks();
    EXPECT_EQ((std::array{first.runs, removed.runs, last.runs, added.runs}), (std::array{1, 0, 1, 0}));
    EXPECT_EQ(engine.markedTasks, 1);
    engine.clear();
    EXPECT_EQ(engine.markedTasks, 0);
}

TEST(SpriteEngine, ChildrenAndTasksEndWithTheirParentUnlessDetached)
{
    SpriteEngine engine;
    Task task;
    SpriteObject& parent = engine.newObject();
    SpriteObject& child = engine.allocateObject(&parent);
    SpriteObject& detached = engine.allocateObject(&parent);
    engine.allocateObject(&child);
    engine.addTask(task, &parent);
    parent.paceFlags = child.paceFlags = SpritePaceFlag::ChildrenDieWithIt;
    // Placing with this code frees the object from its parent. Without it, detached would end with
    // the tree and no task would be left.
    engine.placeAtTarget(detached, 0x80 + 36);
    detached.target = &child;

    engine.destroyObject(parent);
    ASSERT_EQ(engine.tasks.size(), 1u);
    EXPECT_EQ(task.removals, 1);
    EXPECT_EQ(detached.target, nullptr);
    EXPECT_EQ(&engine.newObject(), &parent);
    EXPECT_EQ(parent.ownerId(), 8u);
}

TEST(SpriteEngine, AHookThatClearingCallsSeesTheObjectsEndedBeforeItGone)
{
    SpriteEngine engine;
    Task tied;
    engine.addTask(tied, nullptr);
    SpriteObject& hooked = engine.newObject();
    SpriteObject& spawned = engine.newObject();
    SpriteObject& parent = engine.newObject();
    SpriteObject& spawner = engine.newObject();
    // The objects went in ahead of it, so the back of the list is still the callback task. Pointer
    // and owner id together tie it to parent, whose end then removes it.
    engine.tasks.back().object = &parent;
    engine.tasks.back().objectId = parent.ownerId();
    parent.paceFlags = SpritePaceFlag::ChildrenDieWithIt;
    // With this mark the spawner's end clears the parent of what it made. Without it that parent
    // stays, as the next test shows.
    spawner.links.set(SpriteLink::HasSpawned);
    spawned.node->madeByScript = true;
    spawned.node->parentNode = &spawner;
    spawned.node->parentId = spawner.ownerId();
    spawned.parent = &hooked;
    hooked.node->parentNode = &parent;
    hooked.node->parentId = parent.ownerId();
    hooked.target = &spawner;
    // The spawner's entry goes when it ends, so the hook counts 1: the entry of its own object is
    // still there.
    engine.frameChanges = {&spawner, &hooked};

    // The spawner, at the front, ends before the parent, whose end destroys the hooked child behind it.
    struct Watch : SpriteHook {
        SpriteEngine& engine;
        SpriteObject& spawned;
        std::vector<std::string> seen;
        Watch(SpriteEngine& engine, SpriteObject& spawned) : engine(engine), spawned(spawned) {}
        void call(SpriteObject& object) override
        {
            seen.push_back(object.target ? "target kept" : "target gone");
            seen.push_back(spawned.parent ? "spawn's parent kept" : "spawn's parent gone");
            seen.push_back(std::to_string(engine.frameChanges.size()) + " frame changes");
        }
    } watch(engine, spawned);
    hooked.node->destroyHook = &watch;

    engine.clear();
    EXPECT_EQ(watch.seen, (std::vector<std::string>{"target gone", "spawn's parent gone", "1 frame changes"}));
    EXPECT_EQ(tied.removals, 1);
    EXPECT_TRUE(engine.tasks.empty());
    EXPECT_TRUE(engine.frameChanges.empty());
}

TEST(SpriteEngine, ClearingLeavesTheParentOfAChildWhoseMakerNeverSpawnedAndGivesTheRetiredNodesBack)
{
    SpriteEngine engine;
    SpriteObject& kept = engine.newObject();
    SpriteObject& parent = engine.newObject();
    SpriteObject& quiet = engine.newObject();
    parent.paceFlags = SpritePaceFlag::ChildrenDieWithIt;
    kept.node->madeByScript = true;
    kept.node->parentNode = &quiet;
    kept.node->parentId = quiet.ownerId();
    kept.parent = &parent;
    struct Watch : SpriteHook {
        SpriteObject& kept;
        SpriteObject* parentSeen = nullptr;
        explicit Watch(SpriteObject& kept) : kept(kept) {}
        void call(SpriteObject&) override { parentSeen = kept.parent; }
    } watch(kept);
    // The one that made it ends first, but never spawned: its parent stays until the parent's own end.
    SpriteObject& child = engine.newObject();
    child.node->parentNode = &parent;
    child.node->parentId = parent.ownerId();
    child.node->destroyHook = &watch;
    // Creation left the order child, quiet, parent, kept. Moving the front to the back makes quiet
    // end first and lets child end through its parent, with the hook looking on.
    std::rotate(engine.tasks.begin(), engine.tasks.begin() + 1, engine.tasks.end());

    SpriteObject& retired = engine.newObject();
    engine.retireObject(retired);
    engine.clear();
    EXPECT_EQ(watch.parentSeen, &parent);
    engine.clear();
    EXPECT_EQ(&engine.newObject(), &retired) << "the last node given back is the first taken";
    // Two clears must give the node back once. Were it free twice over, this second call would
    // return it again.
    EXPECT_NE(&engine.newObject(), &retired);
}

TEST(SpriteEngine, EveryKindSpawnsUnderAHost)
{
    std::vector<SpriteAnimationArt> animations;
    // The low three bits of the kind stay in place and bit 3 moves to bit 6, so kind 10 becomes 2
    // | 64 = 66.
    for (int kind = 0; kind < 16; ++kind)
        animations.push_back({.script = {{128}}, .options = u8((kind & 7) | (kind & 8) << 3)});
    SpriteRig rig(numberedFrames(animations));
    Host host;
    rig.engine.host = &host;
    std::string types;
    for (int kind = 0; kind < 16; ++kind) {
        const SpriteObject* object = rig.engine.spawnObject(rig.object.view(), kind, {});
        types += object ? char('0' + int(object->type)) : '-';
        EXPECT_EQ(object && &object->view() == &host.view, kind == 5 || kind == 6);
    }
    EXPECT_EQ(types, "102-011200111112");
    EXPECT_EQ(host.guides, 4);
    rig.engine.runTasks();
    EXPECT_EQ(rig.engine.kind7Count, 1);
}

TEST(SpriteEngine, AFallReboundsAndComesToRest)
{
    SpriteEngine engine;
    Host host;
    engine.host = &host;
    // Values are 16.16 fixed point. From 9 a speed of 4 would reach 13, so the object is put on
    // the host's ground at 10, and a bounce of 128 out of 256 turns the speed into -2.
    SpriteObject object{.y = 9 << 16, .fallSpeed = 4 << 16, .gravity = 1 << 16, .state = {.bounce = 128}};
    engine.advanceVertical(object);
    EXPECT_EQ(object.y, 10 << 16);
    EXPECT_EQ(object.fallSpeed, -2 << 16);
    // The rebound would be half of 1, less than one frame's gravity, and the object is left at
    // rest.
    object = {.y = 9 << 16, .fallSpeed = 1 << 16, .gravity = 1 << 16, .state = {.bounce = 128}};
    engine.advanceVertical(object);
    EXPECT_EQ(object.fallSpeed, 0);
}

TEST(SpriteEngine, PlacesAnObjectAtWhatItsCodeNames)
{
    SpriteEngine engine;
    Host host;
    engine.host = &host;
    SpriteObject other{.x = 50 << 16,
                       .type = SpriteType::Parts,
                       .paceFlags = SpritePaceFlag::MirroredByDirection,
                       .heightA = 40,
                       .heightB = 20};
    other.partGroups[2] = {6, -9};
    // The other object is at x 50 and its group 2 at (6, -9). Code 2 gives 50 + 6 = 56; 0x88
    // mirrors the 6 and adds the camera, 50 - 6 + 100 = 144. Codes 0x97 and 0xA6 reach locate less
    // 0x80, as 23 and 38, and the second also gets the camera's 100.
    const std::pair<u8, ShortVector> cases[] = {{2, {56, -9, 0}},     {0x80, {150, 0, 0}},   {0x88, {144, -9, 0}},
                                                {0x8C, {144, -9, 0}}, {0x93, {150, -30, 0}}, {0x96, {50, 0, 0}},
                                                {0x97, {23, 0, 0}},   {0xA6, {138, 0, 0}}};
    for (const auto& [operand, point] : cases) {
        SpriteObject object{.flags = SpriteFlag::ThroughCamera, .parent = &other, .target = &other};
        engine.placeAtTarget(object, operand);
        EXPECT_EQ(object.wholePosition(), point) << int(operand);
    }
    other.released = true;
    engine.execInstruction(other, 150, {});
    EXPECT_EQ(describeSpriteFault(engine),
              "sprite script: instruction 150 reaches the task of a sprite that no longer names it");
}

TEST(SpriteEngine, WithAHostANewAnimationTakesTheDefaultScaleUnlessItKeepsItsOwn)
{
    Host host;
    SpriteAnimationArt keeping{{Bytes{0, 128}}};
    keeping.options = SpriteAnimationHeader::kKeepScale;
    SpriteRig rig(numberedFrames({{{Bytes{0, 128}}}, keeping}));
    rig.engine.defaultScale = 2048;
    // The flag is cleared after the scale is set, so finding it set later shows that playing the
    // animation did it. The object keeps its state for the checks that follow a call.
    const auto scaleAfter = [&](bool hosted, s32 animation) {
        rig.engine.host = hosted ? &host : nullptr;
        rig.object.setUniformScale(5000);
        rig.object.flags.clear(SpriteFlag::TransformChanged);
        rig.engine.playAnimation(rig.object, animation);
        return rig.object.scales.y;
    };
    EXPECT_EQ(scaleAfter(true, 0), 2048);
    EXPECT_EQ(rig.object.scale, 2048);
    EXPECT_TRUE(rig.object.flags.has(SpriteFlag::TransformChanged));
    EXPECT_EQ(scaleAfter(true, 1), 5000);
    EXPECT_EQ(scaleAfter(false, 0), 5000) << "without a host the scale stays";
    rig.engine.host = nullptr;
}

} // namespace
} // namespace corvath::test

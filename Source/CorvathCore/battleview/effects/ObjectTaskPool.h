// The sprite-channel tasks of the objects world: a sprite drawn in strips that a sine wave pushes sideways, a
// sprite repeated along a scrolling row, and a model flung apart into one flying piece per primitive. Tasks are
// reused from pools; the frame's draw list recognises them by identity.
#pragma once

#include "battleview/effects/ChannelRecords.h"
#include "battleview/files/TmdObject.h"
#include "graphics/sprite/SpriteTask.h"
#include "kernel/geometry/Matrix.h"

#include <functional>
#include <memory>
#include <vector>

namespace corvath {

class ObjectTaskPool;
class SpriteEngine;
struct ArctangentTable;

/// The fault of a channel task whose object's owner has gone.
inline constexpr u32 kChannelOwnerFault = 3598;

/// What a wave or scroll task draws, and the owner it was started under.
struct ChannelTarget {
    SpriteObject* object = nullptr;
    SpriteObject* owner = nullptr;
    u32 ownerIdentity = 0;
};

class WaveTask : public SpriteTaskCallback {
public:
    ChannelTarget target;
    WaveParameters wave;
    bool inUse = false;

    void run() override { wave.phase += wave.phaseSpeed; }
    void removed() override { inUse = false; }
};

class ScrollTask : public SpriteTaskCallback {
public:
    ObjectTaskPool* pool = nullptr;
    ChannelTarget target;
    s32 mode = 0; ///< 4 carries the object's motion, 5 keeps its place, 6 scrolls by its speed.
    s32 offsetX = 0, offsetY = 0, offsetZ = 0; ///< 16.16.
    LongVector savedPosition{};
    bool inUse = false;

    void run() override;
    void removed() override { inUse = false; }
};

/// One primitive of a flung model.
struct ModelPiece {
    std::array<s16, 3> angles{}, spin{};
    LongVector position{}, velocity{};
    s32 gravity = 0;
    std::array<ShortVector, 4> corners{};
    // The look, filled by the model drawer.
    u8 vertexCount = 3, textured = 0, gouraud = 0;
    std::array<std::array<u8, 2>, 4> texcoords{};
    u32 textureWords = 0;
    std::array<std::array<u32, 4>, 2> colours{};
};

class ModelPiecesTask : public SpriteTaskCallback {
public:
    ObjectTaskPool* pool = nullptr;
    const Bytes* modelBytes = nullptr;
    u32 modelPosition = 0;
    Matrix baseTransform{};
    std::vector<ModelPiece> pieces;
    s32 countdown = 0;
    u32 serial = 0;
    bool inUse = false;

    void run() override;
    void removed() override {}
};

/// Fills a piece's look from primitive `index` of the pool's model.
using PieceLookFiller = std::function<void(ModelPiece&, const TmdObject&, size_t index, const SpriteObject&)>;

class ObjectTaskPool {
public:
    SpriteEngine* engine = nullptr;
    u32* randomSeed = nullptr;
    const ArctangentTable* arctangents = nullptr;
    std::vector<std::unique_ptr<WaveTask>> waveTasks;
    std::vector<std::unique_ptr<ScrollTask>> scrollTasks;
    std::vector<std::unique_ptr<ModelPiecesTask>> modelTasks;
    u32 modelSerial = 0;
    TmdObject tmdObject;

    /// Every task idle, for a new battle.
    void reset();
    /// Whether any task of the pool runs.
    bool anyActive() const;

    void startWave(SpriteObject& object, const WaveParameters& wave);
    void startScroll(SpriteObject& object, s32 mode);
    /// False when the model cannot be read.
    bool startModelPieces(const Bytes* modelBytes, u32 modelPosition, const Matrix& base,
                          const ModelPieceParameters& parameters, const PieceLookFiller& fillLook,
                          const SpriteObject& object);

    WaveTask* findWave(const SpriteTaskCallback* task) const;
    ScrollTask* findScroll(const SpriteTaskCallback* task) const;
    ModelPiecesTask* findModelTask(const SpriteTaskCallback* task) const;
    /// The task's object while its owner still lives; otherwise a fault, and none.
    SpriteObject* liveObject(const ChannelTarget& target);
    bool ownerLives(const ChannelTarget& target);

private:
    u32 draw();
};

} // namespace corvath

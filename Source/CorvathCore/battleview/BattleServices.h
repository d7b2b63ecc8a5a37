// The objects world's three service tables: the battle slots call the first, the object slots the second and
// the level fade the third. The objects world implements all three; each forwards to what it owns and turns a
// failure into its first stop code.
#pragma once

#include "base/Result.h"
#include "base/Types.h"

#include <array>
#include <span>

namespace corvath {

struct GearModelData;
struct LongVector;
struct SequenceExtension;
struct ShortVector;
struct SlotSpriteSpawn;
struct SpriteObject;

/// A rectangle of VRAM as the battle's scripts give it.
struct BattleVramRect {
    u16 x, y;
    s16 width, height;
};

/// A section of a battle sprite file: its kind and where its bytes lie.
struct BattleFileSection {
    u32 kind;
    u32 offset;
    u32 size;
};

/// The words a sound request passes on; the sound bridge takes the leading ones it needs.
using SoundWords = std::array<s32, 5>;

class BattleSlotsServices {
public:
    virtual ~BattleSlotsServices() = default;

    virtual bool slotCodeSignal() = 0;
    virtual bool objectRoot(u32 slot, LongVector& out) = 0;
    virtual bool partPoint(u32 slot, s32 bone, const ShortVector& point, bool useGround, LongVector& out) = 0;
    virtual void startReaction(u32 slot, u16 targetMask, s32 sequence) = 0;
    virtual void setObjectsMode(u8 value) = 0;
    virtual void readSpecialModelFiles(s32 model, s32 first, s32 second, s32 third) = 0;
    virtual void makeSpecialModel(s32 model, s32 slotMask) = 0;
    virtual void freeSpecialModel() = 0;
    virtual bool lightObject(SpriteObject& object) = 0;
    virtual void runScreenEffect(s32 channel, SpriteObject& object, const std::array<u8, 16>& parameters, u32 word) = 0;
    virtual void copyVramRect(const BattleVramRect& source, s32 x, s32 y) = 0;
    virtual bool placeImageList(const Bytes& block, u32 offset) = 0;
    virtual void placeTableImages() = 0;
    virtual void playEffect(const SoundWords& words) = 0;
    virtual void playEffectOnLastSlot(const SoundWords& words) = 0;
    virtual void stopEffect(const SoundWords& words) = 0;
    virtual void playEffectInSlot(const SoundWords& words) = 0;
    virtual s32 setSongVolume(s32 volume, s32 ticks) = 0;
    virtual void addEffectSetAt(const Bytes& file, const BattleFileSection& section, s32 word) = 0;
    virtual void loadBankAt(const Bytes& file, u8 bankMode, const BattleFileSection& section) = 0;
};

/// What the object slots, their sequences, their drawing and the performer models ask of the battle around them.
class ObjectServices {
public:
    virtual ~ObjectServices() = default;

    virtual s32 currentAttack() = 0; ///< 1-based; 0 none.
    virtual void startAttackEffect() = 0;
    virtual bool overlayBusy() = 0;
    virtual void clearSpriteMotion() = 0;
    virtual void signalScriptContext(u8 context) = 0;
    virtual void countShowStep() = 0;
    virtual void setPerformanceSlots(s32 actor, s32 target) = 0;
    virtual bool addSpriteObject(const SlotSpriteSpawn& spawn) = 0;
    virtual void swapSlotValues(s32 a, s32 b) = 0;
    virtual void setHighlight(s16 value) = 0;
    virtual bool highlightDone() = 0;
    virtual bool countToTwo() = 0;
    virtual void addSpriteFile(ByteSpan bytes, u32 start, u32 end) = 0;
    virtual bool hasEffectSet(u16 id) = 0;
    /// Keyed by the address of `bytes`, which must outlive the set.
    virtual void addEffectSet(const u8* bytes, u32 size) = 0;
    virtual void removeEffectSet(const u8* bytes) = 0;
    virtual u32 stageEffectSetWord() = 0;
    virtual u32 eventEffectSetWord() = 0;
    virtual void playEffect(const SoundWords& words) = 0; ///< The same as the battle slots'.
    virtual void setEffectVolume(const SoundWords& words) = 0;
    virtual void fadeEffectVolume(const SoundWords& words) = 0;
    virtual bool writeVramImage(const BattleVramRect& rect, std::span<const u16> pixels, s32 x, s32 y) = 0;
    virtual bool writeVramExtraRows(const BattleVramRect& rect, std::span<const u16> pixels, s32 x, s32 y) = 0;
    virtual void copyVramRect(const BattleVramRect& source, s32 x, s32 y) = 0; ///< The same as the battle slots'.
    virtual void readVramRect(const BattleVramRect& rect, std::span<u16> destination) = 0;
    virtual bool writeVramRow(const BattleVramRect& rect, std::span<const u16> pixels) = 0;

    // The model files, read from the disc at each call.
    virtual Result<GearModelData> loadGearModel(s32 gear, s32 variant) = 0;
    virtual Result<GearModelData> loadSpecialModel(s32 model) = 0;
    virtual Result<SequenceExtension> loadExtension(s32 file) = 0;
    virtual Result<GearModelData> loadSceneModel(s32 scene, s32 entry) = 0;

    virtual void ignore(const SoundWords& words) = 0;
    /// The slot's battle object, made when it has none, sized by the object in the same object slot.
    virtual SpriteObject* slotEffectScale(s32 slot) = 0;
};

/// The level fade's hold on the stage's look.
class StageEffectServices {
public:
    virtual ~StageEffectServices() = default;

    virtual u8 startStageLighting() = 0;
    virtual u16 endStageLighting() = 0;
};

} // namespace corvath

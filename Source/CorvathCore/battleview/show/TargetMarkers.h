// The spinning marker models over the battle slots that the HUD's target selection names, with the named slots'
// sprites pulsing, and the colour pulse on the acting slot's sprite.
#pragma once

#include "graphics/sprite/SpriteTask.h"

#include <array>

namespace corvath {

class BattleSlots;
class SpriteEngine;
class TargetMarkers;
struct SpriteObject;
struct SpriteTask;

/// The marker over one named slot; its sprite's brightness cycles between 128 and 255.
class SlotMarker : public SpriteTaskCallback {
public:
    TargetMarkers* markers = nullptr;
    bool active = false;
    u32 serial = 0;
    SpriteObject* object = nullptr;
    s32 height = 0;
    s32 x = 0, y = 0, z = 0; ///< Whole pixels.
    s32 frameCounter = 0;
    s16 spin = 0;

    void run() override;
    void removed() override;
};

/// The colour cycle of the acting slot's sprite.
class ActingPulse : public SpriteTaskCallback {
public:
    bool active = false;
    u32 slot = 0;
    SpriteObject* object = nullptr;
    s32 counter = 0;

    void run() override;
    void removed() override { active = false; }
};

class TargetMarkers {
public:
    SpriteEngine* engine = nullptr;
    const BattleSlots* slots = nullptr; ///< For the objects' sizes.
    u16 selection = 0;                  ///< 11 bits.
    std::array<SlotMarker, 11> markers;
    ActingPulse pulse;
    u32 serialCounter = 0;

    TargetMarkers();

    void reset();
    void select(u16 mask, u8 actingSlot, const std::array<SpriteObject*, 11>& slotObjects);
    /// The active marker whose task this is, for the draw list.
    const SlotMarker* findMarker(const SpriteTaskCallback* task) const;

    s32 heightOf(const SpriteObject& object) const;

private:
    void markActing(u8 slot, const std::array<SpriteObject*, 11>& slotObjects);
    void stopPulse();
    void startMarker(SlotMarker& marker, SpriteObject& object);
    void stopMarker(SlotMarker& marker);
};

} // namespace corvath

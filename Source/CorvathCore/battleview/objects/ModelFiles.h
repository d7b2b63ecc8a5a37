// Objects made from loaded gear model files: the slot filled from a model and what it carries, an overlay laid
// over its skeleton, and the party's gear models read and placed by a task of their own, one frame apart.
#pragma once

#include "battleview/objects/BattleObjects.h"
#include "graphics/sprite/SpriteTask.h"

namespace corvath {

class BattleMachine;
struct PairedPerformer;

/// Reads a party member's gear model on its first run, and makes its object on the next.
class PartyGearModelTask final : public SpriteTaskCallback {
public:
    PartyGearModelTask(BattleMachine& machine, u32 slot) : machine_(machine), slot_(slot) {}

    void run() override;
    void removed() override {}

    u32 slot() const { return slot_; }
    bool read() const { return read_; }

private:
    BattleMachine& machine_;
    u32 slot_;
    bool read_ = false;
};

/// Makes the object in `slot` from the files, with the overlay they bring laid over it.
void fillSlotFromModelFiles(BattleMachine& machine, s32 slot, const PartyGearModel& files, const ModelVramPlace& place);

/// The overlay that the files' second model lays over the first one's skeleton, or none.
std::shared_ptr<PairedPerformer> makeOverlayPerformer(const PartyGearModel& files, const SequencePack& pack,
                                                      const ModelVramPlace& place);

/// Cuts the slot's texture images again from its model at `place`, with `textures` at their own place.
void recutObjectTextures(BattleMachine& machine, s32 slot, const ModelVramPlace& place,
                         std::span<const ModelTexture> textures, const OptionalVramPlace& texturePlace);

/// Reads the gear models of party slot `slot`'s member into its record.
void readPartyGearModel(BattleMachine& machine, u32 slot);

/// Queues the task that reads and places party slot `slot`'s gear model; its engine, or none.
SpriteEngine* queueGearModelLoad(BattleMachine& machine, u32 slot);

} // namespace corvath

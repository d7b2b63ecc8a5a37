// The sprite objects of one map's actors, and the engine that runs them.
#pragma once

#include "field/map/FieldArchive.h"
#include "field/sprites/FieldSpriteInterface.h"
#include "graphics/sprite/SpriteEngine.h"
#include "graphics/sprite/SpriteFile.h"

#include <deque>

namespace corvath {

class PartySpriteFiles;

class FieldSpriteSystem final : public FieldSpriteInterface, private SpriteScriptCallback {
public:
    /// Only the placements are copied; all else must stay where it is while the system lives.
    FieldSpriteSystem(std::span<const SpriteFile> mapFiles,
                      const std::array<SpritePlacement, kSpriteSlotCount>& placements,
                      const PartySpriteFiles& partyFiles, const DiscImage& disc, std::span<FieldActor> actors,
                      const DiscFileIndex& fileIndex);
    FieldSpriteSystem(const FieldSpriteSystem&) = delete;
    FieldSpriteSystem& operator=(const FieldSpriteSystem&) = delete;

    std::optional<AssignedSprite> assignSprite(const SpriteRequest& request) override;
    SpriteObject* spriteObject(s32 actor) override;
    SpriteEngine& engine() override { return engine_; }
    void swapActorSprites(s32 a, s32 b) override;
    bool loadAlternativeFile(s32 actor, s32 file) override;
    void useAlternativeFile(s32 actor) override;

    /// Tells the object's owner that its animation has come to an end.
    void signalActor(const SpriteObject& object);

private:
    struct ChosenFile {
        const SpriteFile* file;
        SpriteVramPlaces places;
        s32 palette;
    };

    void scriptEvent(SpriteObject& object, u32) override { signalActor(object); }
    bool hasActor(s32 actor) const { return static_cast<u32>(actor) < actors_.size(); }
    std::optional<ChosenFile> chooseFile(const SpriteRequest& request) const;
    void standUp(SpriteObject& object, const SpriteRequest& request);

    std::span<const SpriteFile> mapFiles_;
    std::array<SpritePlacement, kSpriteSlotCount> placements_;
    const PartySpriteFiles& partyFiles_;
    std::span<FieldActor> actors_;
    const DiscImage& disc_;
    const DiscFileIndex& fileIndex_;

    std::vector<std::optional<SpriteObject>> objects_;
    std::vector<size_t> objectOfActor_;
    /// Never thinned out, since a sprite may go on playing a file that its actor has replaced.
    std::deque<SpriteFile> alternativeFiles_;
    std::vector<const SpriteFile*> alternativeOfActor_;
    SpriteEngine engine_;
};

} // namespace corvath

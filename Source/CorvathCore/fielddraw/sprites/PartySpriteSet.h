// Draws a party member from another sprite file than the map gave him: when the player has reordered the party, or
// has chosen a character's other form.
#pragma once

#include "field/map/VelkFieldSprite.h"
#include "fielddraw/sprites/PartyFileCache.h"
#include "fielddraw/sprites/SpriteMirrorSet.h"
#include "kernel/state/StateBlock.h"

namespace corvath {

struct CharacterForms;
struct FieldState;
struct PartyOrder;

/// Who is shown in an actor's place. All of it is empty for an actor who is shown as the map has him.
struct ShownSprite {
    std::optional<s32> number;
    const SpriteFile* file = nullptr; ///< Only for a form that is not the character's plain file.
    const VramImage* image = nullptr; ///< Its texture, when its frames bring none.
};

struct PartyMirror {
    const SpriteObject* object = nullptr; ///< Null: the actor's own is drawn.
    std::optional<u32> gear;              ///< When it shows a gear.
};

class PartySpriteSet {
public:
    PartySpriteSet(const DiscImage& disc, const DiscFileIndex& index);

    /// For each map. The files stay.
    void clear() { mirrors_.clear(); }

    /// Once in each drawn frame. Without `follow` the members keep the slots that the scripts gave them.
    void update(const FieldState& state, const PartyOrder& order, const CharacterForms& forms, bool follow);

    std::optional<s32> spriteNumberOf(const FieldState& state, s32 actor) const;
    ShownSprite spriteFileOf(const FieldState& state, s32 actor);

    PartyMirror mirrorOf(const FieldState& state, std::span<const SpriteFile> mapFiles, s32 actor,
                         const SpriteObject& object, bool detailedPilots, s32 frameNumber, Vram& vram);

private:
    struct Member {
        std::optional<s32> following; ///< Who has been moved into the slot.
        std::optional<s32> shown;
        bool recoloured = false;
        bool velk = false;
    };

    struct Choice {
        const SpriteFile* file = nullptr;
        const VramImage* image = nullptr;
        s32 animationLimit = 0;
        size_t mirrorSlot = 0;
        std::optional<u32> gear{};
    };

    ShownSprite onFoot(const Member& member);
    Choice chooseForPartyFile(const FieldState& state, size_t slot);
    Choice chooseForMapFile(const FieldState& state, size_t slot, std::span<const SpriteFile> mapFiles,
                            const SpriteObject& object) const;
    const VelkFieldSprite* velkSprite();

    PartyFileCache files_;
    std::unique_ptr<VelkFieldSprite> velk_;
    bool velkTried_ = false;
    std::array<Member, kPartySize> members_{};
    SpriteMirrorSet mirrors_;
};

/// The placement of what `mirrorOf` gave.
inline SpriteDrawPlacement mirrorTransformOne(const SpriteObject& source, const SpriteObject& mirror,
                                              const SpriteDrawPlacement& placement)
{
    return mirrorTransform(source, mirror, placement, kFixedOne);
}

/// A character's file among the map's, where the map has pilots' sprites; else null.
const SpriteFile* findPilotFile(const FieldState& state, std::span<const SpriteFile> mapFiles, u32 character);

} // namespace corvath

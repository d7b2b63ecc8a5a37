// The models a gear scene shows, each loaded once from the disc and kept for the scene's life, and the defaults
// that a gear's performer starts from.
#pragma once

#include "gears/packs/BattleModelFiles.h"
#include "gears/script/BoneFlagLists.h"

#include <deque>
#include <optional>
#include <string>

namespace corvath {

enum class GearModelKind : u8 {
    BattleGear = 0,
    SceneEntry = 1,
};

struct GearModelEntry {
    GearModelKind kind = GearModelKind::BattleGear;
    /// The gear model number, or the battle scene's.
    u16 id = 0;
    /// The scene graphics entry; 0 for a battle gear.
    s16 entry = 0;
    /// Set while it loads, and left set when the model cannot be shown.
    bool failed = true;
    GearModelPack modelPack;
    MotionPack motionPack;
    BoneFlagLists boneFlagLists;
    s32 vramBank = -1;
    /// Why a failed model cannot be shown, for the one line the scene logs of it.
    std::string failure;
};

/// What a performer of a gear starts from; gears 17 and 18 have no row.
struct GearPerformerDefaults {
    u8 idleMotion = 0;
    float blendWeight = 0.0f;
    u8 gait = 0;
    std::array<s16, 2> keepBones{-1, -1};
};

std::optional<GearPerformerDefaults> gearPerformerDefaults(s32 gear);

/// The scene's model entries, searched by key. Entries keep their places while the list grows.
struct GearModelEntries {
    const DiscImage* disc = nullptr;
    const DiscFileIndex* index = nullptr;
    std::optional<GearModelFiles> modelFiles;
    /// The Battle program's tables could not be read: every battle gear fails from then on.
    bool modelFilesFailed = false;
    std::deque<GearModelEntry> entries;

    /// The entry of that key, loaded now when it is new; possibly failed.
    GearModelEntry& findModelEntry(GearModelKind kind, u16 id, s16 entry);
};

} // namespace corvath

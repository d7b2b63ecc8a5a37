// The fixes: each is a switch between the released game's behaviour (false) and the corrected one (true). They are
// grouped by the program that reads them.
#pragma once

namespace corvath {

struct FieldFixes {
    bool recoverPartyHpHealsHp = true;
    bool zeroFrameFadesSnap = true;
    bool slowFadesRiseFromBlack = true;
    bool mapChangeWaitsWhole = true;
    bool gearChannelPoolGrows = true;
    bool scrollersWrapWithinWidth = true;
    bool initTurnTurnsWhole = true;
    bool shakeDepthFromItsOwn = true;
    bool ladderOnlyWithItsAnimation = true;
    bool hotelCountsWholeParty = true;
    bool shipSoundsAtTheirVolume = true;
    bool memoryAmbienceFades = true;
    bool actorsRunInWideView = true;
    bool partySpritesFollowTheirFile = true;
    bool rpsHelper = true;
    bool scenePictures = true;
    bool wideViewStaging = true;
    bool swimStroke = true;
    bool moonGlow = true;
    bool spriteFrames = true;

    bool operator==(const FieldFixes&) const = default;
};

struct SoundFixes {
    bool silentStartOnlyForItsSong = true;
    bool panSlidesEndOnTarget = true;
    bool highNotesStayHigh = true;

    bool operator==(const SoundFixes&) const = default;
};

struct LoadFixes {
    bool penaltyFromSavedTolerance = true;
    bool daravuvadsFromGearInUse = true;

    bool operator==(const LoadFixes&) const = default;
};

struct MenuFixes {
    bool agilityShownCapped = true;
    bool daravuvadBarWhole = true;
    bool ammunitionKept = true;
    bool etherHealsAsBattle = true;
    bool gearRepairOwnGear = true;
    bool namesKeepTrailingS = true;
    bool memberChangeSaysEp = true;
    bool shopPointerBesideWords = true;
    bool gearShopPartsAsMenu = true;
    bool gearShopModelFieldPace = false;
    bool shopSaleRecomputesEquipment = true;
    bool newGameClockFromZero = true;

    bool operator==(const MenuFixes&) const = default;
};

struct BattleFixes {
    bool infinityByDamageAlone = true;
    bool itemBuffsByItsUser = true;
    bool epGrowsAtLastLevel = true;
    bool etherBuffsSetDirectly = true;
    bool everyBuffExpires = true;
    bool defUpOnFoot = true;
    bool defDownOnFoot = true;
    bool failedStatusKeepsCount = true;
    bool immunityItemsWork = true;
    bool gearElementsExpire = true;
    bool gearStopEnds = true;
    bool revealKeepsGroup = true;
    bool gearPowerLoss = true;
    bool wholeAmounts = true;
    bool counterKeepsGroupAttack = true;
    bool orrimSecondFormHp = true;
    bool orrimKeepsCamera = true;
    bool etherAmmunitionElement = true;
    bool trailsBlend = true;
    bool unlitModelsTakeStageLight = true;
    bool tintKeepsStagePalettes = true;
    bool eventWaitedStartNamesActor = true;
    bool eventUnscriptedDefeatIsLost = true;

    bool operator==(const BattleFixes&) const = default;
};

struct WorldMapFixes {
    bool landmarkBackAfterBattle = true;
    bool scene14SweepHeard = true;
    bool scene18EffectsWait = true;
    bool treesInDepthOrder = true;

    bool operator==(const WorldMapFixes&) const = default;
};

struct ArenaFixes {
    bool rangedMovesByOwnState = true;
    bool practiceComputerAtStyleLevel = true;
    bool practiceFrameRateAsLabelled = true;

    bool operator==(const ArenaFixes&) const = default;
};

struct FixSettings {
    FieldFixes field{};
    SoundFixes sound{};
    LoadFixes load{};
    MenuFixes menu{};
    BattleFixes battle{};
    WorldMapFixes worldMap{};
    ArenaFixes arena{};

    bool operator==(const FixSettings&) const = default;
};

} // namespace corvath

// What the battles share: the Battle program's command tables, the attack, item and weapon records, the growth
// table, the battle events' files, and the scenes: two field rats and a mole that fight on foot, a bandit met in the
// story, and the warden whom nobody beats.
#include "Formats/BattleEventWriter.h"
#include "Formats/BattleWriters.h"
#include "Formats/DiscBuilder.h"
#include "Formats/EnemyScriptWriter.h"
#include "Formats/LzssPacker.h"
#include "Formats/MessageWriter.h"
#include "Formats/SoundWriters.h"
#include "Game/BattleDisplays.h"
#include "Game/BattleEffects.h"
#include "Game/BattleFiles.h"
#include "Game/BattleScenes.h"
#include "Game/Figures.h"
#include "Game/GrowthTable.h"
#include "Game/Guardian.h"
#include "Game/ItemNumbers.h"
#include "Game/Shrine.h"
#include "Game/Sounds.h"
#include "base/Strings.h"
#include "battle/data/AttackRecord.h"
#include "battle/data/BattleProgramTables.h"
#include "battle/data/ItemRecord.h"
#include "battle/session/Combatant.h"

#include <bit>
#include <cstring>

namespace sample {

using namespace corvath;

namespace {

constexpr u32 kBattleProgramFile = 16;
/// Where the Battle program keeps its command tables, as the console addresses them.
constexpr u32 kComboRows = 0x80073000;
constexpr u32 kDaravuvadRows = 0x80073100;
constexpr u32 kComboAddresses = 0x800C3160;
constexpr u32 kDaravuvadAddresses = 0x800C31AC;
constexpr u32 kTurnDelays = 0x800C31D4;
constexpr u32 kCommandMasks = 0x800C3234;
constexpr u32 kNextAttacks = 0x800C34B4;
constexpr u32 kGearAttacks = 0x800C34CC;
constexpr u32 kVoiceSets = 0x800C35DC;
constexpr u32 kEffectCodes = 0x800C3630;
constexpr u32 kEffectsTable = 0x800C37E8;

/// A blow's performance is the low byte of its action code (100 x character + blow), so Tobin's and Isa's blows (100
/// to 102, 200 to 202) are effect codes: each plays the flash, the snap and the ember in turn, cast below the limit.
CharacterEffectTable characterEffectCodes()
{
    constexpr s16 kEffects = static_cast<s16>(SampleEffect::MendingGlow); ///< The blows' three; items mend.
    CharacterEffectTable codes{};
    codes.bases = {0, 16 - 100, 16 - 200};
    codes.limits = {kEffects, kEffects, kEffects};
    return codes;
}

void addCommandTables(DiscBuilder& disc)
{
    MemoryImage& program = disc.program(kBattleProgramFile);
    // Square, triangle, circle: 1, 2 and 3; each combo is a run of presses ended by 0.
    std::array<std::array<u8, 7>, 13> combos{};
    for (size_t c = 0; c < combos.size(); ++c)
        combos[c] = {1, static_cast<u8>(1 + c % 3), static_cast<u8>(1 + (c + 1) % 3), 0, 0, 0, 0};
    program.place("the combos", kComboRows, combos);
    std::array<std::array<u8, 23>, 16> daravuvads{};
    for (size_t row = 0; row < daravuvads.size(); ++row)
        for (size_t c = 0; c < 13; ++c)
            daravuvads[row][c] = static_cast<u8>(c + 1);
    program.place("the combos' daravuvads", kDaravuvadRows, daravuvads);
    std::array<u32, 13> comboAddresses{};
    for (u32 c = 0; c < comboAddresses.size(); ++c)
        comboAddresses[c] = kComboRows + 7 * c;
    program.place("the combos' addresses", kComboAddresses, comboAddresses);
    std::array<u32, 16> daravuvadAddresses{};
    for (u32 row = 0; row < daravuvadAddresses.size(); ++row)
        daravuvadAddresses[row] = kDaravuvadRows + 23 * row;
    program.place("the daravuvad rows' addresses", kDaravuvadAddresses, daravuvadAddresses);
    // The turn delays open inside the last six row addresses, and the game reads those bytes as delays.
    std::array<u8, 64> delays{};
    std::memcpy(delays.data(), daravuvadAddresses.data() + 10, 24);
    for (size_t i = 24; i < delays.size(); ++i)
        delays[i] = static_cast<u8>(8 + i % 8);
    program.place("the turn delays", kTurnDelays, delays, Overlap::Declared);
    // By the blow before and the button: a first press opens with blows 1 to 3, the next ones follow with 4 to 6,
    // and a square after a follow-up is the finishing blow 7. Every row names one of the seven blows on foot.
    program.place("the next attacks", kNextAttacks,
                  std::array<u8, 24>{1, 2, 3, 4, 5, 6, 4, 5, 6, 4, 5, 6, 7, 5, 6, 7, 5, 6, 7, 5, 6, 1, 2, 3});
    program.place("the gear attacks", kGearAttacks, std::array<u8, 15>{1, 2, 3, 4, 5});
    // Each command word has a flag of its own, so that a member's flags lock the commands they name and no other.
    std::array<u16, 16> masks{};
    for (u32 j = 0; j < masks.size(); ++j)
        masks[j] = static_cast<u16>(1u << j);
    program.place("the command masks", kCommandMasks, masks);
    std::array<u32, 11> voiceSets{};
    for (u32 c = 0; c < voiceSets.size(); ++c)
        voiceSets[c] = 1 + 3 * c;
    program.place("the voice sets", kVoiceSets, voiceSets);
    program.place("the characters' effect codes", kEffectCodes, std::array{characterEffectCodes()});
    std::array<u32, 160> effects{};
    for (u32 i = 0; i < effects.size(); ++i)
        effects[i] = 0xABCD0000 | i;
    program.place("the effects' table", kEffectsTable, effects);
    disc.addProgramDigest("program.battle.1", kBattleProgramFile);
}

AttackRecord attack(u16 actionCode, u8 kind, u8 power, u8 cost, u16 flags = 0)
{
    AttackRecord record{};
    record.availability = 1;
    record.flags = flags;
    record.actionCode = actionCode;
    record.powerFlags = 0x80;
    record.power = power;
    record.cost = cost;
    record.accuracy = 100;
    record.kind = kind;
    return record;
}

Bytes bytesOf(const AttackRecord& record)
{
    const auto bytes = std::bit_cast<std::array<u8, kAttackRecordSize>>(record);
    return Bytes(bytes.begin(), bytes.end());
}

Bytes attackRecord(u16 actionCode, u8 kind, u8 power, u8 cost, u16 flags = 0)
{
    return bytesOf(attack(actionCode, kind, power, cost, flags));
}

/// A club's blow that throws up dust: whoever it hits has dust in the eyes, his aim the worse (the first status
/// word's bit 0x0400), which the battle's message 4 tells.
Bytes dustyBlow()
{
    AttackRecord record = attack(4, 0, 8, 0, static_cast<u16>(AttackFlag::InflictsStatus));
    record.statusChance = 100;
    record.statusClass = 0;
    record.statusBits = 0x0400;
    return bytesOf(record);
}

void append(Bytes& to, const Bytes& more)
{
    to.insert(to.end(), more.begin(), more.end());
}

/// A friend's records: his three attacks, his daravuvads from record 7 with the saved points each costs, and his
/// ethers from record 22. The others repeat his first attack. Wren's blows up to record 16 are her sprite's own, by
/// their numbers; Tobin's and Isa's actions play the effect codes that their records carry (100 x character + blow),
/// as the show sees codes of 16 and more. Wren's later records carry her three blows' codes, since the show would
/// take their numbers for effects that the disc lacks.
Bytes characterAttacks(u16 character)
{
    constexpr u32 kFirstDaravuvad = 7, kFirstEther = 22, kEthers = 2;
    constexpr u16 kOnEnemies = 0x1000, kOnFriends = 1;
    const auto code = [&](u32 record) { return static_cast<u16>(100 * character + record % 3); };
    constexpr u16 kTobin = 1, kIsa = 2;
    constexpr u32 kFirstEffectCode = 16;
    Bytes records;
    for (u32 record = 0; record < kFirstEther + kEthers; ++record) {
        const u16 codeFlag = character == kTobin || character == kIsa || record >= kFirstEffectCode
                                 ? static_cast<u16>(AttackFlag::ActionCodeFromRecord)
                                 : 0;
        if (record >= kFirstEther) {
            // The first ether strikes a foe, the second mends a friend.
            const bool mends = record == kFirstEther + 1;
            Bytes ether = attackRecord(code(record), mends ? 1 : 0, mends ? 10 : 30, static_cast<u8>(mends ? 4 : 3),
                                       static_cast<u16>(static_cast<u16>(AttackFlag::Ether) | codeFlag));
            ether[0] = static_cast<u8>(mends ? kOnFriends : kOnEnemies);
            ether[1] = static_cast<u8>((mends ? kOnFriends : kOnEnemies) >> 8);
            append(records, ether);
        } else if (record >= kFirstDaravuvad && record < kFirstDaravuvad + 3) {
            Bytes daravuvad =
                attackRecord(code(record), 0, static_cast<u8>(45 + 10 * (record - kFirstDaravuvad)), 0, codeFlag);
            daravuvad[offsetof(AttackRecord, carried19)] = static_cast<u8>(3 + record - kFirstDaravuvad);
            append(records, daravuvad);
        } else {
            append(records, attackRecord(code(record), 0, static_cast<u8>(20 + 5 * (record % 3)), 0, codeFlag));
        }
    }
    return records;
}

void addBattleDataFile(DiscBuilder& disc)
{
    BattleDataContent content;
    for (u16 c = 0; c < content.characterAttacks.size(); ++c)
        content.characterAttacks[c] = characterAttacks(c);
    // The guardian's three attack levels, and its further moves alike: each plays the blow of its level.
    for (u16 a = 0; a < kGearAttackCount; ++a)
        append(content.gearAttacks[0], attackRecord(static_cast<u16>(kFirstGuardianBlow + a % kGuardianBlows), 0,
                                                    static_cast<u8>(20 + 10 * (a % 3)), 0));
    append(content.enemyAttacks, attackRecord(1, 0, 20, 0)); // a bite
    append(content.enemyAttacks, attackRecord(2, 0, 30, 0)); // a charge
    // A mending song, cast: an ether that gives back hit points by the singer's ether skill.
    append(content.enemyAttacks, attackRecord(3, 1, 10, 4, static_cast<u16>(AttackFlag::Ether)));
    append(content.enemyAttacks, dustyBlow());
    append(content.enemyAttacks, attackRecord(5, 0, 6, 0)); // a quick swing back
    // By item number, as the Menu has them: the tonic mends one friend 100 hit points and the cake every friend 50
    // (an amount is 50 hit points a unit), in the mending glow; record 0 is no item's. A targeting word's low bits
    // choose the group: 0 one friend, 1 the whole side.
    constexpr u16 kOneFriend = 0, kEveryFriend = 1;
    const auto addItem = [&](u16 targeting, u8 amount, ItemEffect effect) {
        const ItemRecord record{.targeting = targeting,
                                .amount = amount,
                                .flags = static_cast<u16>(effect),
                                .actionCode = static_cast<u16>(SampleEffect::MendingGlow)};
        const auto bytes = std::bit_cast<std::array<u8, kItemRecordSize>>(record);
        content.items.insert(content.items.end(), bytes.begin(), bytes.end());
    };
    addItem(kEveryFriend, 2, ItemEffect::RecoversHp);
    addItem(kOneFriend, 2, ItemEffect::RecoversHp);
    addItem(kEveryFriend, 1, ItemEffect::RecoversHp);
    for (size_t i = 0; i < content.ammunitionElements.size(); ++i)
        content.ammunitionElements[i] = static_cast<u8>(i % 6);
    BattleHudSections hud = makeBattleHudSections();
    content.hudSheet = std::move(hud.sheet);
    content.hudImages = std::move(hud.images);
    content.itemHelp = std::move(hud.itemHelp);
    content.faces = std::move(hud.faces);
    content.battleMessages = std::move(hud.messages);
    disc.addFile(12, 3, writeBattleDataFile(content));
}

void addGrowthTable(DiscBuilder& disc)
{
    disc.addFile(16, 15, writeGrowthTableFile(makeGrowthTable()));
}

/// The bandit's battle event: Wren speaks as it opens and once it is won. Its one context opens at `opening`; every
/// later run, at the turns' script points and at the end, starts at `later`, where variable 0 tells the end. An
/// event's battle begins with the screen faded out, and its opening fades it in, as the other battles' start does.
/// Won, it is followed at once by the rats he lets loose as he runs, whose battle opens with a whirl of the picture.
/// A battle with events dims its own field behind the results: the end of a battle without them does it by itself.
std::string storyEvent()
{
    return concat(R"(
context opening later
opening:
    eventOpZeroNone #20     ; the screen fades in over 40 frames
    setInputModeTwo         ; the messages take the confirm button
    setSpeaker 243          ; the leader, whose face shows beside his lines
    say 0 0
    say 1 0
    setInputModeOne
    endRunAfterPass
    end
later:
    testOrJump v0 #255 equal turns
    setInputModeTwo
    say 2 0
    say 3 0
    setResultWord #)",
                  kBanditChainedSetup, " #", kBanditChainedKind, R"(
    eventOpZeroBytes 2 64 64 64 64 ; the field dims by 64 over 128 frames behind the results
turns:
    endRunAfterPass
    end
)");
}

void addBattleEventFiles(DiscBuilder& disc)
{
    Bytes eventProgram(19472, 0);
    for (size_t p = 0; p < 90; ++p)
        eventProgram[19292 + 2 * p] = eventProgram[19292 + 2 * p + 1] = static_cast<u8>(p % 4);
    disc.addFile(32, 1, eventProgram);
    // Each line ends with the key cap of the one button that takes it on, which the confirm hand points at.
    const Bytes storyLines = writeMessageTable(
        {"Someone stands in the\nroad with a club. {Circle}", "Let us pass, or I'll\nmake you. {Circle}",
         "He ran off. The road\nis clear again. {Circle}", "Look out! He let his\nrats loose on us. {Circle}"});
    static_assert(kBanditEvent == 0, "the bandit's event is the archive's first");
    disc.addFile(32, 2, writeBattleEventArchive({{writeBattleEventScript(storyEvent()), storyLines}}));
    Bytes objects{1, 0, 0, 0, 8, 0, 0, 0};
    append(objects, packLzss(Bytes(16, 0)));
    disc.addFile(32, 3, objects);
    // The events' effect set, which the stage registers with the sound as an event starts: the game's own effects.
    constexpr u16 kEventEffectSet = 42;
    disc.addFile(32, 4, writeEffectFile(kEventEffectSet, u16(BankId::Effects), makeEffects()));
}

/// An enemy on foot, with the experience and money that beating it gives.
/// What an enemy may leave: in percent the chance of its first item, and failing that of its second; each item by its
/// number and its kind (2: one of the party's items).
struct EnemyDrops {
    std::array<u8, 2> chances{};
    std::array<u8, 2> items{};
    std::array<u8, 2> kinds{};
};

Bytes enemyRecord(u16 hp, u8 attack, u8 defence, u8 agility, u32 experience = 12, u16 money = 8, EnemyDrops drops = {})
{
    GameCombatant enemy{};
    enemy.character.stats = {hp, hp, 20, 20};
    enemy.character.attack = attack;
    enemy.character.defence = defence;
    enemy.character.agility = agility;
    enemy.character.level = 2;
    enemy.character.ether = enemy.character.etherDefence = 12;
    std::memcpy(enemy.battle.data() + 4, &experience, 4); // Layout 332.
    std::memcpy(enemy.battle.data() + 14, &money, 2);     // Layout 342.
    const std::array<u8, 6> dropBytes{drops.chances[0], drops.chances[1], drops.items[0],
                                      drops.items[1],   drops.kinds[0],   drops.kinds[1]};
    std::ranges::copy(dropBytes, enemy.battle.begin() + 8); // Layout 336.
    return Bytes(enemy.bytes().begin(), enemy.bytes().end());
}

/// A rat always leaves something: most often a mint tonic, else a honey cake. The friends who wait outside the party
/// grow on their share of the experience with the same rolls as the drops, so a chance of nothing would come and go
/// with who waits.
constexpr EnemyDrops kRatDrops{{75, 100}, {1, 2}, {2, 2}};

/// The iron hound always leaves a honey cake, so that the results have something to show as found.
constexpr EnemyDrops kHoundDrops{{100, 0}, {kHoneyCakeItem, 0}, {2, 0}};

/// The rat bites a party member; the mole sings the weakest of its side back to health.
/// The blows that the enemies on foot play from their own sprites; the hound in its gear lunges in its sequence 1.
constexpr u8 kBite = kFirstEnemyBlow, kCharge = kFirstEnemyBlow + 1, kMendingSong = kFirstEnemyBlow + 2,
             kDustyBlow = kFirstEnemyBlow + 3, kSwingBack = kFirstEnemyBlow + 4, kLastCharge = kFirstEnemyBlow + 5;
static_assert(kLastCharge == kWardenLastCharge, "the warden's sprite sweeps the picture away at his last charge");
/// The enemies' moves, by their number among the shared enemy records.
constexpr u8 kBiteMove = 0, kChargeMove = 1, kMendingSongMove = 2, kDustyBlowMove = 3, kSwingBackMove = 4;

Bytes ratScript()
{
    return writeEnemyScript({attackPartyMember(kBiteMove, kBite)});
}
Bytes moleScript()
{
    return writeEnemyScript({tendWeakestEnemy(kMendingSongMove, kMendingSong)});
}

/// An enemy that fights in a gear of `gearHp` hit points, its on-foot figures those of its pilot.
Bytes gearEnemyRecord(u32 gearHp, u8 attack, u8 defence, u8 agility, EnemyDrops drops = {})
{
    Bytes bytes = enemyRecord(120, attack, defence, agility, 90, 150, drops);
    GameCombatant enemy{};
    std::memcpy(static_cast<void*>(&enemy), bytes.data(), sizeof(enemy));
    enemy.gear.hp = enemy.gear.maxHp = gearHp;
    enemy.gear.defence = enemy.gear.armour = defence;
    enemy.gear.agility = agility;
    enemy.gear.mainItemValues.attackPart = attack;
    enemy.gear.thirdPartBytes = {2, 0, 0, 8};
    return Bytes(enemy.bytes().begin(), enemy.bytes().end());
}

/// Scene N is file 2N + 2 of the scenes' directory. Its texts name the enemies: the first the whole party of them,
/// and then kind K's name at K + 1, which the HUD shows as that kind takes its turn.
void addScene(DiscBuilder& disc, u8 scene, const std::vector<SceneEnemy>& enemies, std::vector<Message> names)
{
    disc.addFile(13, 2 * scene + 2, writeBattleSceneFile(enemies, writeMessageTable(names)));
}

void addScenes(DiscBuilder& disc)
{
    addScene(disc, kFieldRatsScene,
             {{enemyRecord(60, 12, 6, 10, 12, 8, kRatDrops), ratScript()}, {enemyRecord(90, 15, 9, 7), moleScript()}},
             {"Field rats", "Field rat", "Mole"});
    // Scene N's graphics are file 2N + 3.
    disc.addFile(13, 2 * kFieldRatsScene + 3, writeFieldRatsGraphics());
    // The story battle: a lone bandit, whose battle has its events. His club throws dust in the eyes of whoever
    // it hits, and whoever hits him he swings back at with a quick blow.
    addScene(disc, kBanditScene,
             {{enemyRecord(140, 16, 10, 9, 40, 60), writeEnemyScript({attackPartyMember(kDustyBlowMove, kDustyBlow),
                                                                      strikeBack(kSwingBackMove, kSwingBack)})}},
             {"A bandit", "Bandit"});
    disc.addFile(13, 2 * kBanditScene + 3, writeBanditGraphics());
    // Nobody beats the old warden: his charge takes more than anyone's hit points and his own cannot be dented.
    // The iron hound is as big as a gear, and is fought in one. The guardian's lightest blow dents its plates by some
    // 35, a turn of them by some 140; Tobin's and Isa's blows on foot by a few each. So a newcomer who strikes once a
    // turn beats it in three or four rounds, and one who strikes until the points run out in two, while its bite
    // takes some 55 of the guardian's 720 each time: a slow newcomer whom it bites seven times keeps half of them.
    addScene(disc, kIronHoundScene,
             {{gearEnemyRecord(180, 20, 9, 12, kHoundDrops), writeEnemyScript({approachPartyGear(0, 1)})}},
             {"The iron hound", "Iron hound"});
    disc.addFile(13, 2 * kIronHoundScene + 3, writeIronHoundGraphics());
    // His charge at the last of the party standing sweeps the battle's picture away as it ends. It takes in whoever
    // stands in a gear too, whom his other charges never aim at: a rider left alone would otherwise never fall.
    addScene(disc, kWardenScene,
             {{enemyRecord(9999, 250, 250, 30, 0, 0),
               writeEnemyScript({whenOneIsLeft(attackPartyMemberOrGear(kChargeMove, kLastCharge),
                                               attackPartyMember(kChargeMove, kCharge))})}},
             {"The old warden", "Old warden"});
    disc.addFile(13, 2 * kWardenScene + 3, writeWardenGraphics());
    // The knight who stands in the frame in his shrine is the model of his scene's graphics, which the shrine
    // writes. No battle brings him.
    addScene(disc, kKnightScene, {{gearEnemyRecord(600, 30, 12, 8), writeEnemyScript({approachPartyGear(0, 1)})}},
             {"The old knight", "Old knight"});
}

void addFirstEncounter(DiscBuilder& disc)
{
    addScenes(disc);
    disc.addCount(15, 5, 2);
    Bytes layout(836, 0);
    // Each position's words: its own, the party's three places, the enemies' three and one more; a place is its x in
    // the low half and its z in the high. The party stands nearer the camera, each enemy across the meadow from one
    // of them. The camera frames a fighter and the one he faces from its nearest while they stand less than some 460
    // apart across, and there the nearer of the two comes up to about 145 pixels from the screen's middle, under the
    // mark of his move at its left edge. No fighter stands more than 360 across from a foe, so that each such shot
    // keeps both whole on the screen and clear of that mark.
    const auto place = [](s16 x, s16 z) { return static_cast<u32>(static_cast<u16>(x) | static_cast<u32>(z) << 16); };
    constexpr std::array<s16, 3> kPartyX{-180, 0, 180}, kEnemyX{-180, 0, 180};
    constexpr s16 kPartyZ = -220, kEnemyZ = 220, kFurtherX = 800;
    for (size_t p = 0; p < 8; ++p) {
        std::array<u32, 8> words{static_cast<u32>(p << 16)};
        for (size_t n = 0; n < 3; ++n) {
            words[1 + n] = place(kPartyX[n], kPartyZ);
            words[4 + n] = place(kEnemyX[n], kEnemyZ);
        }
        words[7] = place(kFurtherX, kEnemyZ);
        std::memcpy(layout.data() + 32 * p, words.data(), sizeof(words));
    }
    // The gears' places, the party's and the enemy's of each position.
    for (size_t p = 0; p < 8; ++p) {
        const std::array<u32, 2> gears{place(kPartyGearPlace.x, kPartyGearPlace.z),
                                       place(kEnemyGearPlace.x, kEnemyGearPlace.z)};
        std::memcpy(layout.data() + 256 + 8 * p, gears.data(), sizeof(gears));
    }
    // Every position reaches every other (the pair's first byte 0) in one step, straight to it.
    std::fill(layout.begin() + 320, layout.begin() + 832, u8{255});
    for (size_t a = 0; a < 8; ++a)
        for (size_t b = 0; b < 8; ++b) {
            layout[320 + 64 * a + 8 * b] = 0;
            layout[320 + 64 * a + 8 * b + 1] = static_cast<u8>(b);
        }
    addBattleStage(disc, layout);
}

} // namespace

/// Every character grows alike; level L needs 40 + 30L more experience.
Bytes makeGrowthTable()
{
    // A row's levels at which its ethers are learned, 255 ending the list.
    constexpr size_t kEtherLevels = 240, kFriendsEthers = 2;
    Bytes table(11 * 272, 0);
    for (size_t c = 0; c < 11; ++c) {
        for (size_t i = 0; i < 256; ++i)
            table[272 * c + i] = static_cast<u8>(1 + i % 3);
        std::fill_n(table.begin() + 272 * c + 256, 13, u8{255});
        // The friends' lists of moves to learn: as long as the daravuvads each may know, and the ethers each has.
        if (c < 3)
            std::fill_n(table.begin() + 272 * c + 256, 3, u8{1});
        std::fill_n(table.begin() + 272 * c + kEtherLevels + kFriendsEthers, 12 - kFriendsEthers, u8{255});
    }
    // Isa learns a third ether as she first gains a level, which the results name.
    table[272 * 2 + kEtherLevels + kFriendsEthers] = 1;
    table[272 * 2 + kEtherLevels + kFriendsEthers + 1] = 255;
    table.resize(2988 + 4 * 100, 0);
    for (u32 level = 1; level < 100; ++level) {
        const u32 amount = 40 + 30 * level;
        std::memcpy(table.data() + 2988 + 4 * level, &amount, 4);
    }
    return table;
}

void addBattles(DiscBuilder& disc)
{
    addCommandTables(disc);
    addBattleDataFile(disc);
    addGrowthTable(disc);
    addBattleEventFiles(disc);
    addFirstEncounter(disc);
    addBattleFiles(disc);
    addBattleHudFiles(disc);
}

} // namespace sample

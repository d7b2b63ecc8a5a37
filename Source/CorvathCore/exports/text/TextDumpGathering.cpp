// What each kind of the dump reads, with the game's own loaders, and the keys and titles its tables get.
#include "arena/data/SkirrowArchive.h"
#include "base/Strings.h"
#include "battle/data/BattleScene.h"
#include "battle/events/BattleEventArchive.h"
#include "battlehud/resources/HudResources.h"
#include "battleview/files/SceneGraphics.h"
#include "exports/text/TextDump.h"
#include "field/map/FieldArchive.h"
#include "kernel/chapters/ChapterTable.h"
#include "menufiles/MenuFiles.h"
#include "menufiles/MenuLoader.h"
#include "menufiles/MenuTexts.h"
#include "text/TextAssets.h"
#include "text/codec/GameTextCodec.h"
#include "text/tables/MessageTable.h"
#include "worldmap/scene/WorldMapScene.h"

namespace corvath {

namespace {

using Categories = std::vector<TextCategory>;

// The eras are numbered 0 to 8, and the number goes into the key.
constexpr s32 kWorldMapEras = 9;
/// The word at this offset of a battle scene's file is where its enemies' message table starts.
constexpr size_t kSceneMessagesOffset = 48;

/// By the kernel's name table; the tables that hold nothing have none.
std::string_view nameTableTitle(s32 table)
{
    // The position is the table's number, so "items" belongs to table 22. The empty strings hold
    // the places of untitled tables; removing one would shift every title after it.
    static constexpr std::array<std::string_view, 53> kTitles{
        "Kestrin's Daravuvads",
        "Miravel's Daravuvads",
        "Havrel's Daravuvads",
        "Dovran's Daravuvads",
        "Tovald's Daravuvads",
        "Borund's Daravuvads",
        "Quenna's Daravuvads",
        "Pellu's (Japanese placeholders)",
        "Tirelle's",
        "Havrel's Daravuvads with his sword",
        "the adult Quenna's Daravuvads",
        "",
        "",
        "",
        "",
        "",
        "",
        "armor and accessories",
        "the battle's labels",
        "",
        "Vidiz and Chi abilities",
        "",
        "items",
        "weapons",
        "Japanese placeholders",
        "Japanese placeholders",
        "the party's names in Japanese",
        "",
        "a gear's Daravuvads",
        "a gear's Daravuvads",
        "a gear's Daravuvads",
        "a gear's Daravuvads",
        "a gear's Daravuvads",
        "a gear's Daravuvads",
        "a gear's Daravuvads",
        "a gear's Daravuvads",
        "a gear's Daravuvads",
        "a gear's Daravuvads",
        "a gear's Daravuvads",
        "a gear's Daravuvads",
        "a gear's Daravuvads",
        "a gear's Daravuvads",
        "a gear's Daravuvads",
        "a gear's Daravuvads",
        "a gear's Daravuvads",
        "a gear's Daravuvads",
        "a gear's Daravuvads",
        "",
        "abilities by character",
        "the buttons' names (Japanese)",
        "gear armor and parts",
        "gear weapons",
        "gear abilities",
    };
    // A number outside the array gives an empty title, and the dump then heads the table with its
    // key alone.
    return table >= 0 && table < std::ssize(kTitles) ? kTitles[table] : "";
}

Result<Categories> gatherFieldMap(const DiscImage& disc, const DiscFileIndex& index, s32 map)
{
    Categories categories;
    const Result<FieldArchive> archive = readFieldMapArchive(disc, index, static_cast<u32>(map));
    // An unreadable map gives an empty list, for which the export writes no file. A map that can
    // be read but whose messages do not parse is still a failure.
    if (archive.failed())
        return categories;
    // The last argument marks the category as a field map, which makes the dump write each
    // message's window size.
    CORVATH_CHECK(addTextCategory(categories, concat("field/", map), concat("field map ", map),
                                  archive->section(MapSection::Messages), true));
    return categories;
}

Result<Categories> gatherNames(const DiscImage& disc, const DiscFileIndex& index, const ExeImage& executable)
{
    CORVATH_TRY(assets, buildTextAssets(disc, index, executable));
    Categories categories;
    for (s32 table = 0; table < assets.nameTables.tableCount(); ++table) {
        // Left out before any parsing, so this table gets no category whatever its bytes hold.
        if (table == kGlyphMapTable)
            continue;
        const ByteSpan bytes = assets.nameTables.tableBytes(table);
        const Result<MessageTable> parsed = parseMessageTable(bytes);
        // Here a table that does not parse, or has no messages, is passed over instead of failing
        // the whole file. The key takes the table's own number, not a running count, so the tables
        // passed over leave gaps and the ids of the others do not move.
        if (parsed.ok() && parsed->count() > 0)
            CORVATH_CHECK(
                addTextCategory(categories, concat("names/", table), std::string(nameTableTitle(table)), bytes));
    }
    return categories;
}

Result<Categories> gatherMenu(const DiscImage& disc, const DiscFileIndex& index, const ExeImage& executable)
{
    // Loads the same set of files as gatherMenuHelp does and takes only the prompts from it; a
    // failed load fails the category.
    CORVATH_TRY(files, loadMenuFiles(disc, index, executable));
    Categories categories;
    CORVATH_CHECK(addTextCategory(categories, std::string(kMenuPromptsTextId), std::string(kMenuPromptsTitle),
                                  files.promptBytes));
    return categories;
}

Result<Categories> gatherMenuHelp(const DiscImage& disc, const DiscFileIndex& index, const ExeImage& executable)
{
    CORVATH_TRY(files, loadMenuFiles(disc, index, executable));
    Categories categories;
    // One index picks the id, the title and the bytes, so all three must follow the same order of
    // tables.
    for (size_t table = 0; table < kHelpTableCount; ++table)
        CORVATH_CHECK(addTextCategory(categories, menuHelpTextId(table), std::string(menuHelpTitle(table)),
                                      files.helpTextBytes[table]));
    return categories;
}

Result<Categories> gatherBattle(const DiscImage& disc, const DiscFileIndex& index, const ExeImage& executable)
{
    CORVATH_TRY(hud, loadHudResources(disc, index, executable));
    Categories categories;
    // The only table of its file, so the key has no number of its own and the first message is
    // "battle/0".
    CORVATH_CHECK(addTextCategory(categories, "battle", "what a battle's actions say", hud.battleMessages));
    return categories;
}

Result<Categories> gatherBattleHelp(const DiscImage& disc, const DiscFileIndex& index, const ExeImage& executable)
{
    CORVATH_TRY(hud, loadHudResources(disc, index, executable));
    // The array holds pointers into `hud`, which must stay alive until the loop below has copied
    // the messages.
    const std::array<std::tuple<std::string_view, std::string_view, const Bytes*>, 4> tables{{
        {"battle-help/items", "the items' help in battle", &hud.itemHelp},
        {"battle-help/ethers", "the Ethers' help on foot", &hud.etherHelp},
        {"battle-help/gear-ethers", "the Ethers' help in a gear", &hud.gearEtherHelp},
        {"battle-help/specials", "the gears' Specials' help", &hud.specialHelp},
    }};
    Categories categories;
    // One table that does not parse fails all four, and no partial list is returned.
    for (const auto& [key, title, bytes] : tables)
        CORVATH_CHECK(addTextCategory(categories, std::string(key), std::string(title), *bytes));
    return categories;
}

/// A scene's enemies' table runs from the word at offset 48 to the end of its file; scenes without one are left out.
std::optional<ByteSpan> sceneMessages(ByteSpan scene)
{
    // Both bytes of the word must be there, so a file needs at least 50 bytes.
    if (scene.size() < kSceneMessagesOffset + sizeof(u16))
        return std::nullopt;
    // The low byte comes first: 0x40 followed by 0x01 gives 0x0140, so the table starts at byte
    // 320.
    const size_t start = static_cast<size_t>(scene[kSceneMessagesOffset] | scene[kSceneMessagesOffset + 1] << 8);
    // Zero means no table, and a start at or past the end would leave nothing to read. With a
    // start of 320, a file of 320 bytes has no table and one of 321 bytes has a table of one byte.
    if (start == 0 || start >= scene.size())
        return std::nullopt;
    return scene.subspan(start);
}

Result<Categories> gatherEnemies(const DiscImage& disc, const DiscFileIndex& index)
{
    Categories categories;
    for (const u32 scene : listBattleScenes(index)) {
        // A scene that cannot be loaded fails the whole category, unlike one that loads but has no
        // table.
        CORVATH_TRY(loaded, loadBattleScene(disc, index, scene));
        // The span points into `loaded`, which lives for this round only; that is enough, because
        // addTextCategory copies the messages before it returns.
        if (const std::optional<ByteSpan> messages = sceneMessages(loaded.bytes))
            CORVATH_CHECK(
                addTextCategory(categories, concat("enemies/", scene), concat("battle scene ", scene), *messages));
    }
    return categories;
}

Result<Categories> gatherBattleEvents(const DiscImage& disc, const DiscFileIndex& index)
{
    CORVATH_TRY(archive, loadBattleEventArchive(disc, index));
    Categories categories;
    // The key's number is the event's position in the archive, so nothing may be skipped or
    // reordered here without changing the ids.
    for (size_t event = 0; event < archive.messages.size(); ++event)
        CORVATH_CHECK(addTextCategory(categories, concat("battle-events/", event), concat("battle event ", event),
                                      archive.messages[event]));
    return categories;
}

Result<Categories> gatherWorldMap(const DiscImage& disc, const DiscFileIndex& index)
{
    Categories categories;
    for (s32 era = 0; era < kWorldMapEras; ++era) {
        // All nine eras must be readable; the first that is not ends the gathering with its
        // failure.
        CORVATH_TRY(messages, readWorldMapSceneMessages(disc, index, era));
        CORVATH_CHECK(
            addTextCategory(categories, concat("worldmap/", era), concat("the world map in its era ", era), messages));
    }
    return categories;
}

Result<Categories> gatherSkirrow(const DiscImage& disc, const DiscFileIndex& index)
{
    CORVATH_TRY(messages, readSkirrowMessages(disc, index));
    Categories categories;
    // This table arrives already parsed, so the category is built directly and needs no
    // addTextCategory, which starts from bytes.
    categories.emplace_back(std::string(kSkirrowMessagesKey), "the Skirrow arena's menus, tutorial and taunts",
                            messages.table, false);
    return categories;
}

Result<Categories> gatherChapters(const DiscImage& disc, const DiscFileIndex& index)
{
    // The titles come as text and not as a message table, so the category is put together by hand
    // and each title is encoded into the game's bytes, the form in which the dump and the glyph
    // count read messages.
    CORVATH_TRY(chapters, readChapterTitles(disc, index));
    TextCategory category;
    category.key = "chapters";
    category.title = "the chapters' titles, by their numbers";
    category.firstNumber = 1;
    // A title that cannot be encoded becomes a single zero byte instead of being dropped, so the
    // chapters after it keep their numbers. The two zeros are the window's size, which is not
    // written for a category that is no field map.
    for (const ChapterEntry& entry : chapters.entries)
        category.messages.push_back({encodeGameText(entry.title).value_or(Bytes{0}), 0, 0});
    return Categories{std::move(category)};
}

} // namespace

Result<Categories> gatherTextCategory(const DiscImage& disc, const DiscFileIndex& index, const ExeImage& executable,
                                      TextDumpCategory category)
{
    // There is no default case, so a compiler that checks switches over enums can point out a new
    // kind that is not handled here. The map number in the high bits is read for field maps only.
    switch (static_cast<TextDumpKind>(textDumpKindOf(category))) {
    case TextDumpKind::FieldMap: return gatherFieldMap(disc, index, textDumpMapOf(category));
    case TextDumpKind::Names: return gatherNames(disc, index, executable);
    case TextDumpKind::Menu: return gatherMenu(disc, index, executable);
    case TextDumpKind::MenuHelp: return gatherMenuHelp(disc, index, executable);
    case TextDumpKind::Battle: return gatherBattle(disc, index, executable);
    case TextDumpKind::BattleHelp: return gatherBattleHelp(disc, index, executable);
    case TextDumpKind::Enemies: return gatherEnemies(disc, index);
    case TextDumpKind::BattleEvents: return gatherBattleEvents(disc, index);
    case TextDumpKind::WorldMap: return gatherWorldMap(disc, index);
    case TextDumpKind::Skirrow: return gatherSkirrow(disc, index);
    case TextDumpKind::Chapters: return gatherChapters(disc, index);
    }
    // Reached when the low byte is none of the kinds, that is 11 or more.
    return failure("no such kind of text");
}

} // namespace corvath

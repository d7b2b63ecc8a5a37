/*
 * Lists the dump's categories, names their files and writes their text into a string. A kind's
 * value is also its index in kDumpFiles, so the enum and that array must keep the same order.
 * Every message is written under the id that textMessageId builds from its category's key and its
 * number.
 */
#include "exports/text/TextDump.h"

#include "base/Strings.h"
#include "text/codec/GameTextCodec.h"
#include "text/overrides/MessageTextFile.h"

#include <algorithm>

namespace corvath {

namespace {

struct DumpFile {
    std::string_view name;
    /// Quoted in the file's first line.
    std::string_view description;
};

/// By kind; the field maps' name is the map's number below "field/".
constexpr std::array<DumpFile, 11> kDumpFiles{{
    {"field/", "a field map's dialogue, signs and prompts"},
    {"names.txt", "the names the kernel keeps: items, weapons, abilities, Daravuvads, the battle's labels"},
    {"menu.txt", "the Menu's prompts and labels"},
    {"menu-help.txt", "the Menu's descriptions and names"},
    {"battle.txt", "what a battle's actions say"},
    {"battle-help.txt", "the battle's help lines"},
    {"enemies.txt", "the battle scenes' enemies: their names, then what their scripts say"},
    {"battle-events.txt", "the scripted battles' dialogue"},
    {"worldmap.txt", "the world map's place names and messages"},
    {"skirrow.txt", "the Skirrow arena's menus, tutorial and taunts"},
    {"chapters.txt", "the chapters' titles"},
}};

// Opens with the full stop that ends the header's first line, since writeTextDump puts it right
// after the description.
constexpr std::string_view kHowToEdit =
    ".\n; Copy a message into a .txt of your own below Assets/text (not in this folder) and change its text there:\n"
    "; it replaces the message of that id. Docs/Modding.md explains the marks in braces and the windows' sizes.\n";

constexpr std::string_view kWindowSizes =
    "; After each id: the window's width and lines its table gives it (a letter is 2 wide, a symbol 3).\n";

void writeCategory(std::string& out, const TextCategory& category)
{
    out += concat("\n; ", category.key);
    if (!category.title.empty())
        out += concat(": ", category.title);
    out += "\n\n";
    for (size_t j = 0; j < category.messages.size(); ++j) {
        const TextCategoryMessage& message = category.messages[j];
        const std::string comment =
            category.isFieldMap ? concat(message.windowWidth, " x ", message.windowLines) : std::string();
        // The number is the position plus the category's first number: the first message of
        // "names/22" is "names/22/0", while the first chapter, with a first number of 1, is
        // "chapters/1".
        writeMessageText(out, textMessageId(category.key, static_cast<s32>(j) + category.firstNumber),
                         decodeGameTextWith(message.bytes, fullTextCodec()), comment);
    }
}

} // namespace

std::vector<TextDumpCategory> listTextDumpCategories()
{
    std::vector<TextDumpCategory> categories;
    for (s32 map = 0; map < kDumpedFieldMaps; ++map)
        categories.push_back(textDumpCategory(TextDumpKind::FieldMap, map));
    // Starts at 1 because kind 0, the field maps, is listed above once for each map. The list has
    // 730 + 10 = 740 entries.
    for (u8 kind = 1; kind < kDumpFiles.size(); ++kind)
        categories.push_back(textDumpCategory(static_cast<TextDumpKind>(kind)));
    return categories;
}

std::string textDumpFileName(TextDumpCategory category)
{
    const u8 kind = textDumpKindOf(category);
    if (kind == static_cast<u8>(TextDumpKind::FieldMap))
        return formatText("field/%03d.txt", textDumpMapOf(category));
    // A kind past the end of the array gives an empty name.
    return kind < kDumpFiles.size() ? std::string(kDumpFiles[kind].name) : std::string();
}

void writeTextDump(std::string& out, u8 kind, std::span<const TextCategory> categories)
{
    const std::string_view description = kind < kDumpFiles.size() ? kDumpFiles[kind].description : "";
    out += concat("; The game's text as the disc has it: ", description, kHowToEdit);
    // The note is written only if a field map is among the categories, since only their ids are
    // followed by sizes.
    if (std::ranges::any_of(categories, &TextCategory::isFieldMap))
        out += kWindowSizes;
    // A category without messages leaves no heading behind.
    for (const TextCategory& category : categories)
        if (!category.messages.empty())
            writeCategory(out, category);
}

std::string textMessageId(std::string_view key, s32 number)
{
    return concat(key, "/", number);
}

} // namespace corvath

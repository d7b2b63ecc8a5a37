/*
 * Builds the arena's words from built-in English, then replaces them with strings found in the
 * Skirrow program. Single captions are traced through the instructions that load their addresses,
 * while moves, levels, behaviours and menu items are reached through tables of addresses. Each
 * address is checked against the file before it is followed, and one unreadable string fails the
 * whole read, so the result never mixes the two sources unnoticed. The built-in menus must be in
 * place first, because their sizes are what the program's menus are compared with.
 */
#include "arena/data/SkirrowWords.h"

#include "arena/data/SkirrowProgramTables.h"
#include "base/ByteReader.h"

#include <algorithm>

namespace corvath {

namespace {

// The order is that of the `SkirrowWord` numbers, so an entry inserted or removed shifts the texts
// behind it to wrong numbers. The empty entry is number 23, move 0's name.
constexpr std::array<const char*, kSkirrowTexts> kBuiltInTexts{
    "WINNER",
    "LEVEL",
    "MATCHES",
    "TIME",
    "%d/%d VS %s",
    "%02d'%02d''%02d",
    "READY",
    "FIGHT!!",
    "PRACTICE",
    "START",
    "ROUND %d",
    "RUBBER BAND BATTLE",
    "RUBBER BAND MODE",
    "KNOCK OUT!!",
    "DRAW GAME",
    "REPLAY",
    "YOU WERE VICTORIOUS",
    "YOU WERE DEFEATED",
    "     BY %s",
    "1PLAYER VICTORY",
    "2PLAYER VICTORY",
    "COM1 VICTORY",
    "COM2 VICTORY",
    "",
    "A",
    "B",
    "AA",
    "AB",
    "BA",
    "BB",
    "AAA",
    "AAB",
    "ABA",
    "ABB",
    "BAA",
    "BAB",
    "BBA",
    "BBB",
    "STR:%d",
    "FRAME:%d-%d",
    "EASY",
    "NORMAL",
    "HARD",
    "BYSTANDER",
    "ON GUARD",
    "CONTROLLER2",
    "UP AND AT'EM",
    "SLOWPOKE",
    "MAGIC FIRER ",
    "MAGIC JUMPER",
    "KANGAROO",
    "GIVE CHASE",
    "RUN AWAY",
    "BACK DASH",
    "EASY BATTLE",
    "NORMAL BATTLE",
    "HARD BATTLE",
    "%dFPS",
    "#",
    "ON",
    "OFF",
    "VIBRATION ON",
    "VIBRATION OFF",
    "VS",
};

// Empty strings count as items: menu 3 has five, and the program's menu 3 must have five too.
const std::array<std::vector<std::string>, kSkirrowMenus> kBuiltInMenus{{
    {"CONTINUE BOUT", "GIVE UP"},
    {"GAME LEVEL", "MOTION SPEED", "FRAME RATE", "GEAR 1", "GEAR 2"},
    {"YES", "NO"},
    {"BONUS SKIRROW", "", "PRACTICE", "TUTORIAL", "EXIT"},
    {"PLAYER1 VS COM", "PLAYER1 VS PLAYER2", "COM VS COM", "", "NUM OF MATCHES", "COM LEVEL", "RUBBER BAND"},
    {"", ""},
    {"", ""},
    {"RETURN TO PRACTICE", "AI", "FRAME RATE", "EXIT PRACTICE MODE"},
}};

/// The texts that the program's code loads with a load-upper and an add or or, by the load-upper's address.
struct CodeLabel {
    u8 text;
    u32 address;
};

// These 32 texts and the 31 from the name lists cover every number but 23, which keeps its
// built-in empty text.
constexpr std::array<CodeLabel, 32> kCodeLabels{{
    {0, 0x800729EC},  {1, 0x80072A18},  {2, 0x80072A28},  {3, 0x80072A38},  {4, 0x80072AF4},  {5, 0x80083D98},
    {6, 0x800755BC},  {7, 0x80075524},  {8, 0x800755F4},  {9, 0x80075578},  {10, 0x80075640}, {11, 0x80075680},
    {12, 0x800755AC}, {13, 0x80075324}, {14, 0x8007530C}, {15, 0x8007A450}, {16, 0x8007AFDC}, {17, 0x8007B054},
    {18, 0x8007B084}, {19, 0x8007AFEC}, {20, 0x8007B09C}, {21, 0x8007AFFC}, {22, 0x8007B0AC}, {38, 0x80076738},
    {39, 0x80076764}, {57, 0x8007FA6C}, {58, 0x8007FEDC}, {59, 0x8007FF40}, {60, 0x8007FF30}, {61, 0x8007FCB4},
    {62, 0x8007FCA0}, {63, 0x8007F6D4},
}};

/// The u32 text addresses of the special moves', the levels' and the behaviours' names.
constexpr u32 kMoveNames = 0x8009119C;
// Like the move names' address, this and the next are console addresses, whereas `kMenuTable` is a
// file offset.
constexpr u32 kLevelNames = 0x800912F4;
constexpr u32 kBehaviourNames = 0x8009132C;

/// Each 60 bytes: the u32 address of its items, then their u16 count. An item is 20 bytes, its text's address at 4.
constexpr u32 kMenuTable = 137920;
constexpr u32 kMenuEntryBytes = 60;
/// The items' address and their count; the rest is not read.
constexpr u32 kMenuEntryRead = 6;
constexpr u32 kMenuItemBytes = 20;

// MIPS major opcodes, held in the top six bits of an instruction word: lui, addiu and ori.
constexpr u32 kLoadUpper = 0x0F;
constexpr u32 kAddImmediate = 0x09;
constexpr u32 kOrImmediate = 0x0D;
// How many instructions after the load-upper are looked at for its other half.
constexpr s32 kLabelSearch = 8;

/// The file offset of a console address inside the program, or none.
std::optional<u32> offsetOf(ByteSpan program, u32 address, u32 length = 1)
{
    // The lower bound is tested first, because the subtraction would wrap for an address below the
    // program.
    if (address < kSkirrowProgramAddress || !spanHolds(program, address - kSkirrowProgramAddress, length))
        return std::nullopt;
    return address - kSkirrowProgramAddress;
}

/// Address 0 is the empty text; any other must lie inside the program and end at a NUL there.
std::optional<std::string> textAt(ByteSpan program, u32 address)
{
    if (address == 0)
        return std::string();
    const auto offset = offsetOf(program, address);
    if (!offset)
        return std::nullopt;
    const auto start = program.begin() + *offset;
    const auto end = std::find(start, program.end(), u8{0});
    if (end == program.end())
        return std::nullopt;
    return std::string(start, end);
}

std::optional<u32> wordAt(ByteSpan program, u32 address)
{
    const auto offset = offsetOf(program, address, 4);
    if (!offset)
        return std::nullopt;
    return loadAt<u32>(program, *offset);
}

// Rebuilds the address that a pair of instructions puts together: the load-upper gives the high
// half, and the first add or or that reads the same register gives the low half. Instructions in
// between are passed over, since the two halves need not be adjacent.
std::optional<u32> labelledAddress(ByteSpan program, u32 address)
{
    const auto upper = wordAt(program, address);
    if (!upper || *upper >> 26 != kLoadUpper)
        return std::nullopt;
    // The register that the load-upper writes, in bits 16 to 20; the second instruction must have
    // it as its source, in bits 21 to 25.
    const u32 target = *upper >> 16 & 0x1F;
    for (s32 i = 1; i <= kLabelSearch; ++i) {
        const auto lower = wordAt(program, address + 4 * i);
        if (!lower)
            return std::nullopt;
        const u32 operation = *lower >> 26;
        if ((operation != kAddImmediate && operation != kOrImmediate) || (*lower >> 21 & 0x1F) != target)
            continue;
        const u32 immediate = *lower & 0xFFFF;
        // The add sign-extends its immediate and the or does not. With an upper half of 0x8009 and
        // an immediate of 0xFFF0, the add gives 0x8008FFF0 and the or gives 0x8009FFF0.
        const u32 low =
            operation == kAddImmediate ? static_cast<u32>(static_cast<s32>(static_cast<s16>(immediate))) : immediate;
        return (*upper << 16) + low;
    }
    return std::nullopt;
}

// Expects `words` to hold the built-in menu already, as its size decides how many items are read.
// Menu 3's entry lies at 137920 + 60 * 3 = 138100, and its count is the u16 at 138104.
Outcome readMenu(ByteSpan program, s32 k, SkirrowWords& words)
{
    const u32 entry = kMenuTable + kMenuEntryBytes * static_cast<u32>(k);
    std::vector<std::string>& items = words.menus[k];
    if (!spanHolds(program, entry, kMenuEntryRead) || loadAt<u16>(program, entry + 4) != items.size())
        return failure("the Skirrow program's menu ", k, " is not the game's");
    const u32 first = loadAt<u32>(program, entry);
    for (size_t i = 0; i < items.size(); ++i) {
        // Two steps: the item holds the address of its text, not the text. Item 2's is the word at
        // the items' address + 20 * 2 + 4.
        const auto address = wordAt(program, first + kMenuItemBytes * static_cast<u32>(i) + 4);
        const auto text = address ? textAt(program, *address) : std::nullopt;
        if (!text)
            return failure("the Skirrow program's menu ", k, " has a label past it");
        items[i] = *text;
    }
    return {};
}

} // namespace

// Also the starting value of `SkirrowProgramTables::words`. The built-in menus are filled during
// static initialization, so a static object of another source file must not depend on this call.
SkirrowWords makeSkirrowHudWords()
{
    SkirrowWords words;
    std::copy(kBuiltInTexts.begin(), kBuiltInTexts.end(), words.texts.begin());
    words.menus = kBuiltInMenus;
    return words;
}

// Stops at the first unreadable entry and leaves the texts before it replaced, so a caller should
// drop `words` on false. The range from `first` to `first + count` must fit in the 64 texts; it is
// not checked here.
bool readSkirrowNameList(ByteSpan program, u32 address, s32 count, s32 first, SkirrowWords& words)
{
    for (s32 i = 0; i < count; ++i) {
        const auto textAddress = wordAt(program, address + 4 * static_cast<u32>(i));
        const auto text = textAddress ? textAt(program, *textAddress) : std::nullopt;
        if (!text)
            return false;
        words.texts[static_cast<size_t>(first + i)] = *text;
    }
    return true;
}

Result<SkirrowWords> readSkirrowProgramNames(ByteSpan program)
{
    SkirrowWords words = makeSkirrowHudWords();
    for (const CodeLabel& label : kCodeLabels) {
        const auto address = labelledAddress(program, label.address);
        const auto text = address ? textAt(program, *address) : std::nullopt;
        if (!text)
            return failure("a label of the Skirrow program's code does not point at a string");
        words.texts[label.text] = *text;
    }
    // Move 0's name stays the empty text whatever the list holds for it.
    const bool lists = readSkirrowNameList(program, kMoveNames, kSkirrowMoveNames - 1,
                                           static_cast<s32>(SkirrowWord::FirstMoveName) + 1, words) &&
                       readSkirrowNameList(program, kLevelNames, kSkirrowLevelNames,
                                           static_cast<s32>(SkirrowWord::FirstLevel), words) &&
                       readSkirrowNameList(program, kBehaviourNames, kSkirrowBehaviourNames,
                                           static_cast<s32>(SkirrowWord::FirstBehaviour), words);
    // The move list starts at move 1: its 14 addresses fill texts 24 to 37. The levels then fill
    // 40 to 42 and the behaviours 43 to 56.
    if (!lists)
        return failure("the Skirrow program's tables of names point past it");
    for (s32 k = 0; k < kSkirrowMenus; ++k)
        CORVATH_CHECK(readMenu(program, k, words));
    return words;
}

} // namespace corvath

/*
 * Replaces a disc table's messages by unpacking the table into entries, changing the entries that
 * have a replacement and building the whole table anew. The Replacer judges each replacement
 * against the disc's text before overwriting it, and notes the replaced number and the disc text's
 * size in the record. That record travels with the rebuilt bytes, so the window checks can later
 * tell what a replacement broke from what the disc's text already did. Warnings go through the
 * shared overrides that the record owns.
 */
#include "text/overrides/OverriddenTable.h"

#include "disc/image/DiscImage.h"
#include "text/codec/GameTextCodec.h"
#include "text/overrides/TextOverrides.h"
#include "text/overrides/TextShape.h"
#include "text/tables/MessageTable.h"

#include <algorithm>

namespace corvath {
namespace {

// Takes the larger extent on each axis by itself: 30 x 3 and 20 x 5 give 30 x 5, a size that
// neither text has.
TextSize enclosing(TextSize a, TextSize b)
{
    return {std::max(a.width, b.width), std::max(a.lines, b.lines)};
}

// Holds when the text does not enlarge the room on either axis, so a text of exactly the room's
// size fits.
bool fitsIn(TextSize text, TextSize room)
{
    return enclosing(text, room) == room;
}

/// A window that is smaller than the disc's own text wraps or scrolls it, and stays as it is.
s32 grownExtent(s32 window, s32 discText, s32 newText)
{
    // Keeps the margin the disc left around its text: a window of 20 for a text of 18 becomes 27
    // for a text of 25, and shrinks to 12 for one of 10. A window of 16 for that text of 18 stays
    // 16.
    return window < discText ? window : window + newText - discText;
}

/// Puts the replacements of one table into its entries.
class Replacer {
public:
    Replacer(OverriddenTable& record, OverrideMode mode, std::span<const MessageEntry> discEntries)
        : record_(record), mode_(mode)
    {
        // Measured here, before any replacement, because the caller's entries are the ones that
        // `replace` overwrites. Later, a large replacement would raise the limit for those after
        // it.
        for (const MessageEntry& entry : discEntries)
            largest_ = enclosing(largest_, measureGameText(entry.text));
    }

    void replace(s32 number, MessageEntry& entry, const OverrideEntry& replacement)
    {
        // The disc's text is decoded so that both sides are compared as text with marks. This has
        // to come before `entry.text` is overwritten.
        const std::string problems =
            describeShapeProblems(scanTextShape(decodeGameText(entry.text)), scanTextShape(replacement.text));
        if (!problems.empty())
            warn(number, problems, " (it is used)");

        const TextSize discSize = measureGameText(entry.text);
        const TextSize newSize = measureGameTextWith(replacement.bytes, record_.owner->glyphWidths);
        // The limit is the table's largest extents, not the size of the message replaced. The text
        // is used all the same.
        if (mode_ == OverrideMode::Fixed && !fitsIn(newSize, largest_)) {
            warn(number, "is ", formatWindowSize(newSize), ", larger than any of its table on the disc (",
                 formatWindowSize(largest_), "): it may not fit where the game shows it");
        }
        // A refusal leaves the entry untouched and out of the record, so the later window checks
        // pass over this message.
        if (mode_ == OverrideMode::Field && !resizeWindow(number, entry, discSize, newSize))
            return;
        entry.text = replacement.bytes;
        // The two lists run in parallel, one size per number. The numbers ascend because the
        // caller walks a std::map, and `findDiscSize` searches them on that assumption.
        record_.numbers.push_back(number);
        record_.discSizes.push_back(discSize);
    }

    template <typename... Pieces>
    void warn(s32 number, const Pieces&... pieces) const
    {
        record_.owner->warn(record_.table, number, concat(pieces...));
    }

private:
    bool resizeWindow(s32 number, MessageEntry& entry, TextSize discSize, TextSize newSize) const
    {
        const TextSize window{entry.windowWidth, entry.windowLines};
        const TextSize wanted{grownExtent(window.width, discSize.width, newSize.width),
                              grownExtent(window.lines, discSize.lines, newSize.lines)};
        // On each axis the limit is the larger of the field's and the disc's own window: with a
        // disc window of 80 x 4, anything up to 80 x 13 passes.
        if (!fitsIn(wanted, enclosing(window, kLargestFieldWindow))) {
            warn(number, "needs a window of ", formatWindowSize(wanted), ", larger than the field draws (",
                 formatWindowSize(kLargestFieldWindow), ") and the disc's (", formatWindowSize(window),
                 "): the disc's text is kept");
            return false;
        }
        // The casts cut nothing off: each extent is at most the larger of a byte and the field's
        // limit of 70 or 13.
        entry.windowWidth = static_cast<u8>(wanted.width);
        entry.windowLines = static_cast<u8>(wanted.lines);
        return true;
    }

    OverriddenTable& record_;
    OverrideMode mode_;
    TextSize largest_;
};

/// Null for a message that was not replaced.
const TextSize* findDiscSize(const OverriddenTable& overridden, s32 number)
{
    // A binary search, which needs the ascending order. The position found in `numbers` is also
    // the position in `discSizes`. A record without an owner counts as having replaced nothing.
    const auto found = std::ranges::lower_bound(overridden.numbers, number);
    if (!overridden.owner || found == overridden.numbers.end() || *found != number)
        return nullptr;
    return &overridden.discSizes[found - overridden.numbers.begin()];
}

} // namespace

std::optional<AppliedTable> applyTextOverrides(std::shared_ptr<const TextOverrides> overrides, std::string_view key,
                                               ByteSpan table, OverrideMode mode)
{
    // Looked up before `overrides` is moved into the record. The pointer stays good afterwards, as
    // the record then keeps the same object alive.
    const TextOverrides::Table* replacements = overrides ? overrides->findTable(key) : nullptr;
    const Result<MessageTable> disc = parseMessageTable(table);
    if (!replacements || disc.failed())
        return std::nullopt;

    OverriddenTable record{std::move(overrides), std::string(key), {}, {}};
    std::vector<MessageEntry> entries = listMessageEntries(*disc);
    Replacer replacer(record, mode, entries);
    for (const auto& [number, replacement] : *replacements) {
        // The numbers come from the player's files, so this check must precede the indexing of
        // `entries`.
        if (disc->contains(number))
            replacer.replace(number, entries[number], replacement);
        else
            replacer.warn(number, "names no message: the table has ", disc->count());
    }
    if (record.numbers.empty())
        return std::nullopt;

    // A table that is too large loses all its replacements, not just the longest. The warning
    // needs some message to name, and takes the lowest one replaced.
    std::optional<Bytes> rebuilt = buildMessageTable(entries);
    if (!rebuilt) {
        replacer.warn(record.numbers.front(),
                      "makes its table larger than the 64 KiB a table can hold: the disc's text of the table is kept");
        return std::nullopt;
    }
    return AppliedTable{std::move(*rebuilt), std::move(record)};
}

std::optional<AppliedTable> overrideMessageTable(const DiscImage& disc, std::string_view key, ByteSpan table,
                                                 OverrideMode mode)
{
    return applyTextOverrides(disc.textOverrides(), key, table, mode);
}

void OverriddenTable::checkWindow(s32 number, ByteSpan text, s32 width, s32 lines) const
{
    const TextSize* disc = findDiscSize(*this, number);
    if (!disc)
        return;
    const TextSize size = measureGameTextWith(text, owner->glyphWidths);
    // Each axis counts only if the disc's text fitted there. In a window 20 wide, a text of 24
    // warns when the disc's was 18, but not when it was 22.
    if ((size.width > width && disc->width <= width) || (size.lines > lines && disc->lines <= lines)) {
        owner->warn(table, number,
                    concat("is ", formatWindowSize(size), ", larger than the ", formatWindowSize({width, lines}),
                           " window it opens in: shorten or break its lines"));
    }
}

void checkOverrideWindowFits(const OverriddenTable& overridden, s32 number, s32 windowWidth, s32 screenWidth)
{
    // The lookup serves as a test that the message was replaced, and also ensures that there is an
    // owner to warn through. A window exactly as wide as the screen passes.
    if (windowWidth <= screenWidth || !findDiscSize(overridden, number))
        return;
    overridden.owner->warn(overridden.table, number,
                           concat("opens a window ", windowWidth,
                                  " wide with what it shows beside its text (a face), where the screen holds ",
                                  screenWidth, ": it runs off the screen's edge. Shorten or break its lines"));
}

std::string formatWindowSize(TextSize size)
{
    return concat(size.width, " x ", size.lines);
}

} // namespace corvath

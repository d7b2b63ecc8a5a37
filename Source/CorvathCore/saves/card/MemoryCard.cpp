/*
 * Turns card images into named saves and named saves into a raw card. Reading first finds where
 * the card or single save begins; a single save is taken whole, while a card's directory is
 * searched for first blocks and their chains are copied out. Writing lays out an empty directory,
 * fills it save by save together with the blocks, and adds the checksums last. Frame n describes
 * block n, so one number serves for both.
 */
#include "saves/card/MemoryCard.h"

#include "base/ByteReader.h"
#include "base/ByteWriter.h"
#include "base/Strings.h"

#include <algorithm>

namespace corvath {
namespace {

constexpr size_t kFrameSize = 128;
constexpr size_t kChecksumByte = 127;
constexpr size_t kSaveFrames = 15;     ///< Frames 1 to 15 describe blocks 1 to 15.
constexpr size_t kLastSpareFrame = 35; ///< Frames 16 to 35 stand for replaced sectors.
constexpr size_t kLastFrame = 63;      ///< Frames 36 to 62 are unused and read 0xFF.
constexpr size_t kSizeOffset = 4;      ///< A save's length in bytes, in its first block's frame.
constexpr size_t kLinkOffset = 8;      ///< The chain's next block less one, or `kNoLink` at its end.
constexpr size_t kNameOffset = 10;
constexpr size_t kNameLength = 20;
constexpr u16 kNoLink = 0xFFFF;

/// The state of a block, in the first byte of its frame.
enum class BlockState : u32 { First = 0x51, Middle = 0x52, Last = 0x53, Free = 0xA0 };

constexpr std::string_view kCardMagic = "MC";
constexpr std::string_view kSaveTitleMagic = "SC";

size_t frameAt(size_t frame)
{
    return frame * kFrameSize;
}

bool textAt(ByteSpan bytes, size_t offset, std::string_view text)
{
    return spanHolds(bytes, offset, text.size()) && asText(bytes.subspan(offset, text.size())) == text;
}

/// Up to the first zero byte, at most `length` bytes.
std::string nameAt(ByteSpan bytes, size_t offset, size_t length)
{
    // A name that fills its field has no zero byte, so the length limit ends it.
    const ByteSpan field = bytes.subspan(offset, std::min(length, bytes.size() - offset));
    const auto end = std::ranges::find(field, u8{0});
    return std::string(field.begin(), end);
}

/// Where a card, or a single save, starts inside the file.
struct ImageKind {
    size_t start = 0;
    bool singleSave = false;
    size_t nameOffset = 0;
    size_t nameLength = 0;
};

// The size must be one to sixteen whole blocks plus the header. The remainder test needs a header
// smaller than a block: two blocks behind 64 bytes are 16,448 bytes, which leave 64.
bool isHeaderedCard(ByteSpan bytes, std::string_view magic, size_t header)
{
    const size_t n = bytes.size();
    return textAt(bytes, 0, magic) && n >= kCardBlockSize + header && n <= kMemoryCardSize + header &&
           n % kCardBlockSize == header && textAt(bytes, header, kCardMagic);
}

// Tells the kinds apart by size and magic, the raw card first. Cards cut short after whole blocks
// are taken too, so 8,192 bytes that start with "MC" pass. For a single save the name's place is
// counted from the start of the file, not of the save.
std::optional<ImageKind> findImageKind(ByteSpan bytes)
{
    const size_t n = bytes.size();
    if (n % kCardBlockSize == 0 && n >= kCardBlockSize && n <= kMemoryCardSize && textAt(bytes, 0, kCardMagic))
        return ImageKind{0};
    // One tool's cards have a header of 3,904 bytes; a file of a whole card's size behind it is taken whatever its
    // header says.
    constexpr size_t kLongHeader = 3904;
    if (isHeaderedCard(bytes, "123-456-STD", kLongHeader) ||
        (n == kMemoryCardSize + kLongHeader && textAt(bytes, kLongHeader, kCardMagic)))
        return ImageKind{kLongHeader};
    if (isHeaderedCard(bytes, "VgsM", 64))
        return ImageKind{64};
    if (isHeaderedCard(bytes, "PSV", 256))
        return ImageKind{256};
    // A single save behind a copy of its first directory frame, or behind a tool's 54-byte header.
    if (loadAt<u32>(bytes, 0) == static_cast<u32>(BlockState::First) && n >= kCardBlockSize + kFrameSize &&
        textAt(bytes, kFrameSize, kSaveTitleMagic))
        return ImageKind{kFrameSize, true, kNameOffset, kNameLength};
    constexpr size_t kShortHeader = 54;
    if (n >= kCardBlockSize + kShortHeader && textAt(bytes, kShortHeader, kSaveTitleMagic))
        return ImageKind{kShortHeader, true, 0, 21};
    return std::nullopt;
}

// Copies whole blocks until `size` is covered: 8,193 bytes take two blocks and give 16,384, and a
// size of 0 gives none. A chain that loops or leaves a shortened card ends there, and what was
// gathered so far is returned.
Bytes chainedBlocks(ByteSpan card, size_t firstBlock, u32 size)
{
    const size_t blocks = card.size() / kCardBlockSize;
    std::array<bool, 256> taken{};
    Bytes bytes;
    for (size_t block = firstBlock;;) {
        if (bytes.size() >= size || block >= blocks || taken[block])
            break;
        taken[block] = true;
        const ByteSpan data = card.subspan(block * kCardBlockSize, kCardBlockSize);
        bytes.insert(bytes.end(), data.begin(), data.end());
        const u16 link = loadAt<u16>(card, frameAt(block) + kLinkOffset);
        // Links 0 to 14 lead to blocks 1 to 15. `kNoLink` and other larger values end the chain,
        // which also keeps the next frame looked up among those that describe blocks.
        if (link >= kSaveFrames)
            break;
        block = size_t{link} + 1;
    }
    return bytes;
}

void writeFrameChecksum(std::span<u8> card, size_t frame)
{
    u8 sum = 0;
    // The checksum is the XOR of the frame's other 127 bytes, so it has to be written after them.
    for (size_t i = 0; i < kChecksumByte; ++i)
        sum ^= card[frameAt(frame) + i];
    card[frameAt(frame) + kChecksumByte] = sum;
}

// Expects a zeroed card, since only bytes that differ from zero are written. The frames for blocks
// stay free until a save claims them.
void layOutEmptyDirectory(std::span<u8> card)
{
    for (const size_t frame : {size_t{0}, kLastFrame})
        std::ranges::copy(kCardMagic, card.begin() + frameAt(frame));
    for (size_t frame = 1; frame <= kSaveFrames; ++frame) {
        storeAt<u32>(card, frameAt(frame), static_cast<u32>(BlockState::Free));
        storeAt<u16>(card, frameAt(frame) + kLinkOffset, kNoLink);
    }
    for (size_t frame = kSaveFrames + 1; frame <= kLastSpareFrame; ++frame) {
        storeAt<u32>(card, frameAt(frame), 0xFFFFFFFF);
        storeAt<u16>(card, frameAt(frame) + kLinkOffset, kNoLink);
    }
    std::fill(card.begin() + frameAt(kLastSpareFrame + 1), card.begin() + frameAt(kLastFrame), u8{0xFF});
}

} // namespace

Result<std::vector<CardSave>> readMemoryCardImage(ByteSpan bytes)
{
    const std::optional<ImageKind> kind = findImageKind(bytes);
    if (!kind)
        return failure("not a memory card image");
    if (!kind->singleSave)
        return parseRawMemoryCard(bytes.subspan(kind->start));
    // The save runs to the end of the file; its length is not compared with the directory frame's.
    const ByteSpan save = bytes.subspan(kind->start);
    return std::vector<CardSave>{{nameAt(bytes, kind->nameOffset, kind->nameLength), Bytes(save.begin(), save.end())}};
}

std::vector<CardSave> parseRawMemoryCard(ByteSpan card)
{
    std::vector<CardSave> saves;
    // The frame must lie wholly inside the card. Middle and last blocks are skipped here because
    // they are reached through their first block's chain.
    for (size_t frame = 1; frame <= kSaveFrames && frameAt(frame + 1) <= card.size(); ++frame) {
        if (loadAt<u32>(card, frameAt(frame)) != static_cast<u32>(BlockState::First))
            continue;
        Bytes bytes = chainedBlocks(card, frame, loadAt<u32>(card, frameAt(frame) + kSizeOffset));
        // An entry whose recorded size is 0 yields no bytes and is left out.
        if (!bytes.empty())
            saves.push_back({nameAt(card, frameAt(frame) + kNameOffset, kNameLength), std::move(bytes)});
    }
    return saves;
}

// Saves are placed one after another from block 1, since block 0 is the directory. A refused save
// ends the whole write, and the partly filled card is dropped.
Result<Bytes> writeMemoryCardImage(const std::vector<CardSave>& saves)
{
    Bytes card(kMemoryCardSize);
    layOutEmptyDirectory(card);
    size_t next = 1;
    for (const CardSave& save : saves) {
        if (save.bytes.empty() || save.bytes.size() % kCardBlockSize != 0)
            return failure("the save ", save.name, " is not whole blocks");
        if (save.name.size() > kNameLength)
            return failure("the save's name ", save.name, " is too long for a memory card");
        const size_t count = save.bytes.size() / kCardBlockSize;
        // `next` may end at 16 but not pass it: fifteen one-block saves fit, and a sixteenth would
        // make 16 + 1.
        if (next + count > kCardBlockCount)
            return failure("a memory card cannot hold these saves");
        for (size_t k = 0; k < count; ++k) {
            const size_t frame = next + k;
            const bool last = k + 1 == count;
            // A save of one block is marked First, not Last, and its link ends the chain at once.
            // Two blocks from block 1 give First with size 16,384 and link 1, then Last with size
            // 0 and `kNoLink`.
            const BlockState state = k == 0 ? BlockState::First : last ? BlockState::Last : BlockState::Middle;
            storeAt<u32>(card, frameAt(frame), static_cast<u32>(state));
            storeAt<u32>(card, frameAt(frame) + kSizeOffset, k == 0 ? static_cast<u32>(save.bytes.size()) : 0);
            // A link names the next block less one, which is this frame's own number.
            storeAt<u16>(card, frameAt(frame) + kLinkOffset, last ? kNoLink : static_cast<u16>(frame));
            std::ranges::copy(ByteSpan(save.bytes).subspan(k * kCardBlockSize, kCardBlockSize),
                              card.begin() + frame * kCardBlockSize);
        }
        // `next` is still the save's first frame here; the zeroed bytes behind a shorter name end
        // it for the reader.
        std::ranges::copy(save.name, card.begin() + frameAt(next) + kNameOffset);
        next += count;
    }
    // The checksums wait until states, sizes, links and names are all in place. Frames 36 to 62
    // get none and keep their 0xFF fill.
    for (size_t frame = 0; frame <= kLastSpareFrame; ++frame)
        writeFrameChecksum(card, frame);
    writeFrameChecksum(card, kLastFrame);
    return card;
}

} // namespace corvath

// A map mod against the sample's square as the disc has it. The input edits the square's whole-map export (a u16
// offset, a byte of how much to cut there, then the text put in its place), which is written back as a patch; the
// patch, and the input itself as a map mod, are then added to the square's scripts and messages.
#include "FuzzInput.h"
#include "Support/SampleDiscs.h"
#include "field/map/EventScriptImage.h"
#include "field/map/MapArchive.h"
#include "mapmods/DiscTextSource.h"
#include "mapmods/MapMod.h"
#include "mapmods/MapModBuild.h"
#include "mapmods/MapPatchWriter.h"
#include "mapmods/MapTextWriter.h"
#include "text/tables/TextFingerprints.h"

using namespace corvath;

namespace {

struct Square {
    sample::OpenedDisc disc = test::openSampleDisc();
    MapArchive map = readFieldMap(disc.image, disc.index, 1).value();
    EventScriptImage played = parseEventScriptSection(map.scriptBytes).value();
    DiscTextSource source{disc.image, disc.index};
    std::optional<Sha1Digest> digest = hashMapContent(map.scriptBytes, map.messageBytes);
    std::string exported = writeWholeMapText(1, map.scriptBytes, map.messageBytes).value();

    void add(std::string_view text)
    {
        const Result<MapMod> mod = readMapMod(text);
        if (mod.failed())
            return;
        EventScriptImage image = played;
        Bytes messages = map.messageBytes;
        (void)addMapPatch(*mod, image, messages, &source, digest);
    }
};

std::string editOf(const std::string& text, ByteSpan edit)
{
    if (edit.size() < 3)
        return text;
    const size_t at = std::min<size_t>(edit[0] | edit[1] << 8, text.size());
    const size_t cut = std::min<size_t>(edit[2], text.size() - at);
    const std::string_view put = fuzz::textOf(edit.data() + 3, edit.size() - 3);
    return std::string(text).replace(at, cut, put);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size)
{
    static Square square;
    const std::string edited = editOf(square.exported, fuzz::bytesOf(data, size));
    if (const Result<MapMod> whole = readMapMod(edited); whole.ok()) {
        const Result<std::string> patch =
            writeMapPatch(*whole, square.map.scriptBytes, square.map.messageBytes, &square.source, square.played);
        if (patch.ok())
            square.add(*patch);
    }
    square.add(fuzz::textOf(data, size));
    return 0;
}

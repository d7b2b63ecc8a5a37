// Any text as each of an expansion's documents, and as a document of a mod's disc2 folder.
#include "expansions/ExpansionDocuments.h"
#include "FuzzInput.h"
#include "mapmods/Disc2Expansion.h"
#include "mapmods/documents/BattleEventText.h"
#include "mapmods/documents/SubtitlesDocument.h"
#include "mapmods/documents/WayBackDocument.h"
#include "mapmods/documents/WorldMapDocument.h"

using namespace corvath;

extern "C" int LLVMFuzzerTestOneInput(const u8* data, size_t size)
{
    const std::string_view text = fuzz::textOf(data, size);
    (void)parseWorldMapDocument(text);
    (void)parseBattleEventText(text);
    (void)parseSubtitlesDocument(text);
    (void)parseWayBackDocument(text);
    Disc2Expansion expansion;
    (void)addDocument(expansion, "document.txt", false, text);
    return 0;
}

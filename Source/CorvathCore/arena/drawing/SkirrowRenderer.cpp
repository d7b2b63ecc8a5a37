/*
 * Binds the renderer to four boot tables, which must outlive it because only their addresses are
 * kept, and builds its gauges and sprites once.
 */
#include "arena/drawing/SkirrowRenderer.h"

namespace corvath {

SkirrowRenderer::SkirrowRenderer(const SkirrowDrawingTables& tables, const SkirrowPictures& pictures,
                                 const SkirrowHeightfield& heightfield, const ArctangentTable& arctangents)
    : tables(&tables), pictures(&pictures), heightfield(&heightfield), arctangents(&arctangents),
      gauges(buildSkirrowGaugeTemplates(tables, pictures.words)), sprites(makeSkirrowSpriteStrips(tables, pictures))
{
}

} // namespace corvath

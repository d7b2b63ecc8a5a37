/*
 * Empties the layers into one list, walking both the layers and their contents backwards.
 */
#include "graphics/primitives/LayerLists.h"

namespace corvath {

void LayerLists::flushInto(std::vector<GpuPrimitive>& output)
{
    for (auto layer = layers_.rbegin(); layer != layers_.rend(); ++layer) {
        output.insert(output.end(), layer->rbegin(), layer->rend());
        layer->clear();
    }
}

} // namespace corvath

#include "Playthrough/ReplayRoutes.h"

namespace corvath::test {

std::span<const ReplayRoute> replayRoutes()
{
    static const ReplayRoute routes[] = {
        {"Field",
         {"The field: from the boot notice into the square, where the leader walks round the well, hears the greeter",
          "by the way in, opens the chest on the terrace, and goes into the cottage and back out."},
         playTheField},
    };
    return routes;
}

} // namespace corvath::test

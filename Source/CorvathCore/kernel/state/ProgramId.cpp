/*
 * Turns a program's number into the fixed phrase that sentences use for it. The switch has no
 * default, so a number past Movie drops through to the general phrase.
 */
#include "kernel/state/ProgramId.h"

namespace corvath {

std::string_view programName(ProgramId id)
{
    switch (id) {
    case ProgramId::DebugMenu: return "the kernel's debug menu";
    case ProgramId::Field: return "the Field program";
    case ProgramId::Battle: return "the Battle program";
    case ProgramId::WorldMap: return "the world map program";
    case ProgramId::Arena: return "the Skirrow arena's program";
    case ProgramId::Menu: return "the Menu program";
    case ProgramId::Movie: return "the Movie program";
    }
    return "an unknown program";
}

} // namespace corvath

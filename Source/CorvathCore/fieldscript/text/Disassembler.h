// Lists a map's event scripts as text that a person can edit and that assembles back into the same image.
#pragma once

#include <string>

namespace corvath {

class EventScriptImage;

std::string disassembleFieldScript(const EventScriptImage& image);

} // namespace corvath

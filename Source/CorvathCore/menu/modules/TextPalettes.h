// The palettes that the Shop, Member Change and Enter Name draw their texts with: the message font's 32 colours,
// whose two halves show the two names that share a 4-bit text image, and a white-on-nothing palette for the
// pictures.
#pragma once

namespace corvath {

class MenuModule;

void loadTextPalettes(MenuModule& module);

} // namespace corvath

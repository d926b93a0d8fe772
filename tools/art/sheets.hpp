#pragma once
// Pictures made for people rather than for the game: the palette sheet of the
// art direction and contact sheets for reviewing sprites.
#include <string>
#include <vector>

#include "font.hpp"
#include "palette.hpp"
#include "sprite_def.hpp"

namespace art {

Image palette_sheet(PaletteSet& palettes, const PixelFont& font);
// Every frame of every sprite on a neutral ground, labelled, scaled up.
Image contact_sheet(const std::vector<SpriteDef>& sprites, const PixelFont& font, int scale,
                    int width);

// A mock-up for judging sprites together: lines "size W H" and
// "NAME FRAME X Y", each sprite placed by its origin, in file order.
Image scene(const std::string& script, const std::vector<SpriteDef>& sprites);

}  // namespace art

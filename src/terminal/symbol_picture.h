// The graphics screen in Unicode block symbols, with the picture's texts
// written over them as characters. Pure.
#pragma once

#include <string>

#include "platform/framebuffer.h"
#include "terminal/colours.h"
#include "terminal/picture_screen.h"

namespace morvale {

// The rows of the box, each from its left edge; the colours are reset at the end.
std::string symbolPicture(const Framebuffer& picture, const PicturePlace& place, ColourDepth depth);

}  // namespace morvale

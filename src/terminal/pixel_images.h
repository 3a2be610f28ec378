// A framebuffer as one image in a terminal's graphics protocol, pixel for
// pixel: a sixel image whose palette holds exactly the picture's colours, or
// a kitty graphics image carrying the picture's PNG file. Pure.
#pragma once

#include <string>

#include "platform/framebuffer.h"

namespace morvale {

std::string sixelImage(const Framebuffer& picture);

// In chunks of the size the protocol allows; the terminal is asked not to reply.
std::string kittyImage(const Framebuffer& picture);

}  // namespace morvale

// The pixels a drawing call may set: the framebuffer, cut to the viewport when
// it clips, in coordinates relative to the viewport. For canvas code only.
#pragma once

#include "platform/canvas.h"

namespace morvale {

class PixelArea {
public:
    explicit PixelArea(Canvas& canvas);

    void plot(long long x, long long y, std::uint8_t colour);

    // The visible rectangle, relative to the viewport; empty when left > right.
    int left() const { return left_; }
    int top() const { return top_; }
    int right() const { return right_; }
    int bottom() const { return bottom_; }

private:
    Framebuffer& picture_;
    int originX_, originY_;
    int left_, top_, right_, bottom_;
};

}  // namespace morvale

// Work-around FixedSizeIncrement: a window of fixed size keeps every device pixel of it under
// an X11 window manager at a fractional scale.
//
// Qt hands the window manager a resize increment of one logical pixel for a window that set
// none, in device pixels rounded (2 at scales 1.5 and 1.75), counted from a base size of 0.
// Openbox keeps a window to whole steps from its base, so a box that asked for 483 x 161 device
// pixels (276 x 92 at 1.75) is made 482 x 160; Qt then lays it out at the 275 x 91 logical
// pixels that fit and paints 481 x 159 of them, and the window's last column and row show
// whatever lay below. Counted from the window's own size, no step is needed.
#pragma once

class QWidget;

namespace varudov {

// Gives a window whose minimum and maximum size are one its own size as the base the window
// manager counts resize steps from. To be called before the window is mapped, once its size
// is fixed (a layout's fixed size is known from the show event on).
void AnnounceFixedSize(QWidget& window);

}  // namespace varudov

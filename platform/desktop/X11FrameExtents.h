// The frame an X11 window manager is going to put around a window, asked before the window is
// mapped.
//
// Qt learns a window's frame on X11 only once the window manager has framed it, after the
// window is mapped; a window centred with its frame would show at a guessed place first and
// then jump. EWMH lets a client ask beforehand: _NET_REQUEST_FRAME_EXTENTS, answered with the
// _NET_FRAME_EXTENTS property. Qt does not ask.
#pragma once

#include <QMargins>
#include <array>
#include <cstdint>
#include <optional>

class QWindow;

namespace varudov {

// The margins in the order of _NET_FRAME_EXTENTS (left, right, top, bottom, in device pixels),
// as a frame in the window's device-independent pixels, rounded as Qt rounds its own.
QMargins FrameMarginsFromExtents(const std::array<std::uint32_t, 4>& extents,
                                 double devicePixelRatio);

// The frame the window manager announces for `window`, which has its native window but is not
// mapped yet. None off X11, where the window manager does not offer the request, or when it
// has not answered within a tenth of a second.
std::optional<QMargins> FrameBeforeMapping(const QWindow& window);

}  // namespace varudov

// Where the title bar puts its buttons, its icon and its title, and what lies under a point of
// the frame: a pure function of the surface's width and height, the window's flags and whether
// it can be resized, so that painting and the pointer use the same rectangles. In surface
// coordinates (the frame included), in logical pixels: Qt scales the painter and the pointer
// positions for the device, so the scale does not enter.
#pragma once

#include <QList>
#include <QMargins>
#include <QRectF>
#include <QSize>
#include <Qt>

namespace varudov {

struct TitleBarLayout {
  enum class Button { None, Close, Maximize, Minimize };

  // What the pointer is over: the client area (Qt's to handle), an edge or corner of the frame
  // of a resizable window, a button, or the rest of the bar (which moves the window) and of the
  // frame.
  struct Hit {
    enum class Kind { Client, Edges, Button, Bar, Frame };
    Kind kind = Kind::Client;
    Qt::Edges edges;
    Button button = Button::None;
  };

  struct Placed {
    Button button;
    QRectF rect;
  };

  // The frame, as Qt's own title bar has it: 3 px at the sides and the bottom, a 30 px bar, so
  // every window keeps its client size.
  static constexpr QMargins kFrame{3, 30, 3, 3};

  // Lays out the bar of a surface of `surface` size (frame included) for a window with `flags`;
  // maximize only where `resizable`, the icon's place only where `hasIcon`.
  static TitleBarLayout For(QSize surface, Qt::WindowFlags flags, bool resizable, bool hasIcon);

  // The left edge at which the title, once elided to `titleRoom()`, is drawn when it is
  // `width` wide: centred over the whole bar where the room allows, else as near to that as it
  // does.
  qreal TitleX(qreal width) const;
  qreal TitleRoom() const { return titleRight - titleLeft; }

  Hit At(QPointF local) const;
  Button ButtonAt(QPointF local) const;

  QSize surface;
  bool resizable = false;
  QList<Placed> buttons;  // right to left: close, maximize, minimize, as offered
  QRectF icon;            // empty without an icon
  qreal titleLeft = 0;    // the room for the title, between the icon and the buttons
  qreal titleRight = 0;
};

}  // namespace varudov

#include "plugins/titlebar/TitleBarLayout.h"

#include <algorithm>

namespace varudov {
namespace {

// The button row as Qt's own title bar has it: the tests' pointer targets count on these.
constexpr int kButtonSize = 18;
constexpr int kButtonGap = 5;
constexpr int kButtonsFromRight = 8;
constexpr int kIconSize = 22;
constexpr int kIconTop = 4;
constexpr int kResizeBorder = 3;  // of a window that can be resized: the band along each edge

}  // namespace

TitleBarLayout TitleBarLayout::For(QSize surface, Qt::WindowFlags flags, bool resizable,
                                   bool hasIcon) {
  TitleBarLayout layout;
  layout.surface = surface;
  layout.resizable = resizable;

  qreal right = surface.width() - kButtonsFromRight;
  const qreal top = (kFrame.top() - kButtonSize) / 2;
  auto place = [&](Button button) {
    layout.buttons.append({button, QRectF(right - kButtonSize, top, kButtonSize, kButtonSize)});
    right -= kButtonSize + kButtonGap;
  };
  if (flags.testFlag(Qt::WindowCloseButtonHint)) place(Button::Close);
  if (flags.testFlag(Qt::WindowMaximizeButtonHint) && resizable) place(Button::Maximize);
  if (flags.testFlag(Qt::WindowMinimizeButtonHint)) place(Button::Minimize);

  layout.titleLeft = kFrame.left() + kButtonGap;
  if (hasIcon) {
    layout.icon = QRectF(layout.titleLeft, kIconTop, kIconSize, kIconSize);
    layout.titleLeft += kIconSize + kButtonGap;
  }
  layout.titleRight = (layout.buttons.isEmpty() ? surface.width() - kFrame.right()
                                                : layout.buttons.last().rect.left()) -
                      kButtonGap;
  return layout;
}

qreal TitleBarLayout::TitleX(qreal width) const {
  const qreal centred = (surface.width() - width) / 2;
  return std::clamp(centred, titleLeft, std::max(titleLeft, titleRight - width));
}

TitleBarLayout::Button TitleBarLayout::ButtonAt(QPointF local) const {
  for (const Placed& placed : buttons)
    if (placed.rect.contains(local)) return placed.button;
  return Button::None;
}

TitleBarLayout::Hit TitleBarLayout::At(QPointF local) const {
  Hit hit;
  if (QRect(QPoint(), surface).marginsRemoved(kFrame).contains(local.toPoint())) return hit;
  if (resizable) {
    if (local.x() < kResizeBorder) hit.edges |= Qt::LeftEdge;
    if (local.x() >= surface.width() - kResizeBorder) hit.edges |= Qt::RightEdge;
    if (local.y() < kResizeBorder) hit.edges |= Qt::TopEdge;
    if (local.y() >= surface.height() - kResizeBorder) hit.edges |= Qt::BottomEdge;
  }
  if (hit.edges) {
    hit.kind = Hit::Kind::Edges;
  } else if (local.y() < kFrame.top()) {
    hit.button = ButtonAt(local);
    hit.kind = hit.button == Button::None ? Hit::Kind::Bar : Hit::Kind::Button;
  } else {
    hit.kind = Hit::Kind::Frame;
  }
  return hit;
}

}  // namespace varudov

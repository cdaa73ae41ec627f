#include "plugins/titlebar/TitleBar.h"

#include <algorithm>

#include <qpa/qplatformwindow.h>
#include <qpa/qwindowsysteminterface.h>
#include <QFontMetricsF>
#include <QIcon>
#include <QPainter>
#include <QPalette>
#include <QWindow>

namespace varudov {
namespace {

// The frame and the button row, as Qt's own title bar has them: the client sizes of the
// windows and the tests' pointer targets count on these.
constexpr QMargins kFrame(3, 30, 3, 3);
constexpr int kButtonSize = 18;
constexpr int kButtonGap = 5;
constexpr int kButtonsFromRight = 8;
constexpr int kIconSize = 22;
constexpr int kIconTop = 4;
constexpr int kTitlePixelSize = 14;
constexpr int kResizeBorder = 3;  // of a window that can be resized: the band along each edge

}  // namespace

QMargins TitleBar::margins(MarginsType marginsType) const {
  return marginsType == ShadowsOnly ? QMargins() : kFrame;
}

QRect TitleBar::Surface() const {
  // Qt hands the decoration surface coordinates, the window's logical pixels times
  // QT_SCALE_FACTOR: the platform window's size, not the QWindow's logical one, which at a
  // factor of 1.5 would leave the frame and its input region two thirds of the surface.
  const QPlatformWindow* platformWindow = window()->handle();
  const QSize content = platformWindow ? platformWindow->geometry().size() : window()->size();
  return QRect(QPoint(0, 0), content.grownBy(kFrame));
}

bool TitleBar::Resizable() const {
  return window()->minimumSize() != window()->maximumSize();
}

QList<TitleBar::Placed> TitleBar::Buttons() const {
  const Qt::WindowFlags flags = window()->flags();
  QList<Placed> buttons;
  qreal right = Surface().width() - kButtonsFromRight;
  const qreal top = (kFrame.top() - kButtonSize) / 2;
  auto place = [&](Button button) {
    buttons.append({button, QRectF(right - kButtonSize, top, kButtonSize, kButtonSize)});
    right -= kButtonSize + kButtonGap;
  };
  if (flags.testFlag(Qt::WindowCloseButtonHint)) place(Button::Close);
  if (flags.testFlag(Qt::WindowMaximizeButtonHint) && Resizable()) place(Button::Maximize);
  if (flags.testFlag(Qt::WindowMinimizeButtonHint)) place(Button::Minimize);
  return buttons;
}

TitleBar::Button TitleBar::ButtonAt(const QPointF& local) const {
  for (const Placed& placed : Buttons())
    if (placed.rect.contains(local)) return placed.button;
  return Button::None;
}

void TitleBar::Press(Button button) {
  switch (button) {
    case Button::Close:
      // The window's own close path, as a close box of the window manager takes it.
      QWindowSystemInterface::handleCloseEvent(window());
      break;
    case Button::Maximize:
      window()->setWindowStates(window()->windowStates() ^ Qt::WindowMaximized);
      break;
    case Button::Minimize:
      window()->setWindowState(Qt::WindowMinimized);
      break;
    case Button::None:
      break;
  }
}

void TitleBar::paint(QPaintDevice* device) {
  const QRect surface = Surface();
  const QPlatformWindow* platformWindow = window()->handle();
  const bool active = platformWindow != nullptr && platformWindow->isActive();
  const QPalette palette;
  const QColor background = palette.color(QPalette::Active, QPalette::Window);
  const QColor ink =
      palette.color(active ? QPalette::Active : QPalette::Disabled, QPalette::WindowText);

  QPainter painter(device);
  painter.setRenderHint(QPainter::Antialiasing);
  // The frame around the client area; the title and the buttons in the text colour while the
  // window is active, greyed while it is not.
  painter.setClipRegion(QRegion(surface) - QRegion(surface.marginsRemoved(kFrame)));
  painter.fillRect(surface, background);
  painter.setClipping(false);

  qreal titleLeft = kFrame.left() + kButtonGap;
  const QIcon icon = window()->icon();
  if (!icon.isNull()) {
    icon.paint(&painter, QRect(int(titleLeft), kIconTop, kIconSize, kIconSize));
    titleLeft += kIconSize + kButtonGap;
  }

  const QList<Placed> buttons = Buttons();
  const qreal titleRight =
      (buttons.isEmpty() ? surface.width() - kFrame.right() : buttons.last().rect.left()) -
      kButtonGap;

  QFont font = painter.font();
  font.setPixelSize(kTitlePixelSize);
  painter.setFont(font);
  const QFontMetricsF metrics(font);
  QString title = window()->title();
  const qreal room = titleRight - titleLeft;
  if (metrics.horizontalAdvance(title) > room)
    title = metrics.elidedText(title, Qt::ElideRight, room);
  if (title_.text() != title) {
    title_.setText(title);
    title_.setTextFormat(Qt::PlainText);
    title_.setTextOption(QTextOption(Qt::AlignLeft | Qt::AlignVCenter));
  }
  title_.prepare(QTransform(), font);
  const QSizeF size = title_.size();
  // Centred over the whole bar where the room allows, else as near to that as it does.
  const qreal centred = (surface.width() - size.width()) / 2;
  const qreal x = std::clamp(centred, titleLeft, std::max(titleLeft, titleRight - size.width()));
  painter.setPen(ink);
  painter.drawStaticText(QPointF(qRound(x), qRound((kFrame.top() - size.height()) / 2)), title_);

  QPen pen(ink);
  pen.setWidthF(2);
  painter.setPen(pen);
  for (const Placed& placed : buttons) {
    const QRectF rect = placed.rect;
    switch (placed.button) {
      case Button::Close: {
        const QRectF cross = rect.adjusted(5, 5, -5, -5);
        painter.drawLine(cross.topLeft(), cross.bottomRight());
        painter.drawLine(cross.bottomLeft(), cross.topRight());
        break;
      }
      case Button::Maximize: {
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(QPen(ink, 1));
        const QRectF box = rect.adjusted(4, 5, -4, -5);
        painter.drawRect(box);
        painter.drawLine(box.topLeft() + QPointF(0, 1), box.topRight() + QPointF(0, 1));
        painter.restore();
        break;
      }
      case Button::Minimize: {
        const QRectF bar = rect.adjusted(5, 5, -5, -5);
        painter.drawLine(bar.bottomLeft(), bar.bottomRight());
        break;
      }
      case Button::None:
        break;
    }
  }
}

bool TitleBar::handleMouse(QtWaylandClient::QWaylandInputDevice* inputDevice, const QPointF& local,
                           const QPointF&, Qt::MouseButtons buttons, Qt::KeyboardModifiers) {
  const QRect surface = Surface();
  if (surface.marginsRemoved(kFrame).contains(local.toPoint())) {
    pressed_ = Button::None;
    setMouseButtons(buttons);
    return false;
  }
  Qt::Edges edges;
  if (Resizable()) {
    if (local.x() < kResizeBorder) edges |= Qt::LeftEdge;
    if (local.x() >= surface.width() - kResizeBorder) edges |= Qt::RightEdge;
    if (local.y() < kResizeBorder) edges |= Qt::TopEdge;
    if (local.y() >= surface.height() - kResizeBorder) edges |= Qt::BottomEdge;
  }
  if (edges) {
    startResize(inputDevice, edges, buttons);
  } else if (local.y() < kFrame.top()) {
    const Button button = ButtonAt(local);
    if (isRightClicked(buttons)) {
      showWindowMenu(inputDevice);
    } else if (isLeftClicked(buttons)) {
      pressed_ = button;
      if (button == Button::None) startMove(inputDevice, buttons);
    } else if (isLeftReleased(buttons)) {
      const Button wasPressed = pressed_;
      pressed_ = Button::None;
      // A button acts when it is released over where it was pressed.
      if (wasPressed != Button::None && wasPressed == button) Press(button);
    }
  }
  setMouseButtons(buttons);
  return true;
}

bool TitleBar::handleTouch(QtWaylandClient::QWaylandInputDevice*, const QPointF& local,
                           const QPointF&, QEventPoint::State state, Qt::KeyboardModifiers) {
  if (Surface().marginsRemoved(kFrame).contains(local.toPoint())) return false;
  if (state == QEventPoint::Pressed) Press(ButtonAt(local));
  return true;
}

QtWaylandClient::QWaylandAbstractDecoration* TitleBarPlugin::create(const QString&,
                                                                    const QStringList&) {
  return new TitleBar();
}

}  // namespace varudov

#include "plugins/titlebar/TitleBar.h"

#include <qpa/qplatformwindow.h>
#include <qpa/qwindowsysteminterface.h>
#include <QFontMetricsF>
#include <QIcon>
#include <QPainter>
#include <QPalette>
#include <QWindow>

namespace varudov {
namespace {

constexpr QMargins kFrame = TitleBarLayout::kFrame;
constexpr int kTitlePixelSize = 14;

}  // namespace

QMargins TitleBar::margins(MarginsType marginsType) const {
  return marginsType == ShadowsOnly ? QMargins() : kFrame;
}

TitleBar::~TitleBar() {
  delete teller_;  // unless the window has deleted it already
}

bool TitleBar::PointerOnFrame() const {
  return pointerOnFrame_ && PointerOnWindow();
}

bool TitleBar::PointerOnWindow() const {
  return pointer_ && pointer_->pointerFocus() == waylandWindow();
}

FrameTeller::FrameTeller(const TitleBar* bar, QWindow* window) : QObject(window), bar_(bar) {
  setObjectName(QStringLiteral("varudovadure-title-bar"));
}

TitleBarLayout TitleBar::Layout() const {
  // Qt hands the decoration surface coordinates, the window's logical pixels times
  // QT_SCALE_FACTOR: the platform window's size, not the QWindow's logical one, which at a
  // factor of 1.5 would leave the frame and its input region two thirds of the surface.
  const QPlatformWindow* platformWindow = window()->handle();
  const QSize content = platformWindow ? platformWindow->geometry().size() : window()->size();
  return TitleBarLayout::For(content.grownBy(kFrame), window()->flags(),
                             window()->minimumSize() != window()->maximumSize(),
                             !window()->icon().isNull());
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
  const TitleBarLayout layout = Layout();
  const QRect surface(QPoint(), layout.surface);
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

  if (!layout.icon.isEmpty()) window()->icon().paint(&painter, layout.icon.toRect());

  QFont font = painter.font();
  font.setPixelSize(kTitlePixelSize);
  painter.setFont(font);
  const QFontMetricsF metrics(font);
  QString title = window()->title();
  // Cut only where it would meet the buttons.
  if (metrics.horizontalAdvance(title) > layout.TitleRoom())
    title = metrics.elidedText(title, Qt::ElideRight, layout.TitleRoom());
  if (title_.text() != title) {
    title_.setText(title);
    title_.setTextFormat(Qt::PlainText);
    title_.setTextOption(QTextOption(Qt::AlignLeft | Qt::AlignVCenter));
  }
  title_.prepare(QTransform(), font);
  const QSizeF size = title_.size();
  painter.setPen(ink);
  painter.drawStaticText(
      QPointF(qRound(layout.TitleX(size.width())), qRound((kFrame.top() - size.height()) / 2)),
      title_);

  QPen pen(ink);
  pen.setWidthF(2);
  painter.setPen(pen);
  for (const TitleBarLayout::Placed& placed : layout.buttons) {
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
  using Kind = TitleBarLayout::Hit::Kind;
  const TitleBarLayout::Hit hit = Layout().At(local);
  pointer_ = inputDevice;
  pointerOnFrame_ = hit.kind != Kind::Client;
  if (!teller_) teller_ = new FrameTeller(this, window());
  switch (hit.kind) {
    case Kind::Client:
      pressed_ = Button::None;
      setMouseButtons(buttons);
      return false;
    case Kind::Edges:
      startResize(inputDevice, hit.edges, buttons);
      break;
    case Kind::Button:
    case Kind::Bar:
      if (isRightClicked(buttons)) {
        showWindowMenu(inputDevice);
      } else if (isLeftClicked(buttons)) {
        pressed_ = hit.button;
        if (hit.button == Button::None) startMove(inputDevice, buttons);
      } else if (isLeftReleased(buttons)) {
        const Button wasPressed = pressed_;
        pressed_ = Button::None;
        // A button acts when it is released over where it was pressed.
        if (wasPressed != Button::None && wasPressed == hit.button) Press(hit.button);
      }
      break;
    case Kind::Frame:
      break;
  }
  setMouseButtons(buttons);
  return true;
}

bool TitleBar::handleTouch(QtWaylandClient::QWaylandInputDevice*, const QPointF& local,
                           const QPointF&, QEventPoint::State state, Qt::KeyboardModifiers) {
  const TitleBarLayout layout = Layout();
  if (layout.At(local).kind == TitleBarLayout::Hit::Kind::Client) return false;
  if (state == QEventPoint::Pressed) Press(layout.ButtonAt(local));
  return true;
}

QtWaylandClient::QWaylandAbstractDecoration* TitleBarPlugin::create(const QString&,
                                                                    const QStringList&) {
  return new TitleBar();
}

}  // namespace varudov

// Work-around OwnTitleBar: the title bar Qt's Wayland client draws where the compositor leaves
// the decoration to the program (GNOME's mutter).
//
// Why not Qt's own (bradient, the one decoration Qt 6.4 ships): it draws close, maximize and
// minimize on every window whatever its flags say, centres the title over the whole width and
// clips it where the buttons begin, so "Der Autor" on its 189 px wide window reads "Der Aut" and
// the main window's "Varudovadure     10 Versuche" loses its end under a maximize button that
// the fixed window cannot use. This one draws only the buttons the window offers (its
// Qt::WindowFlags, and no maximize on a window of fixed size) and lays the title out in the
// room between the icon and those buttons. Its frame is Qt's: 3 px at the sides and the
// bottom, a 30 px title bar, so every window keeps its client size. Like Qt's, it is laid out
// in surface pixels, which QT_SCALE_FACTOR does not scale: around the window's logical size
// times that factor.
#pragma once

#include <QObject>
#include <QPointer>
#include <QStaticText>

#include "plugins/titlebar/QtWaylandDecoration.h"
#include "plugins/titlebar/TitleBarLayout.h"

namespace varudov {

class FrameTeller;

class TitleBar final : public QtWaylandClient::QWaylandAbstractDecoration {
 public:
  ~TitleBar() override;

  // Whether the pointer rests on the window's frame, its title bar included: the last pointer
  // event over the window was over the frame, and the pointer has not left the window since.
  bool PointerOnFrame() const;
  bool PointerOnWindow() const;  // the seat's pointer on the window's surface, frame or not

  QMargins margins(MarginsType marginsType = Full) const override;
  bool handleMouse(QtWaylandClient::QWaylandInputDevice* inputDevice, const QPointF& local,
                   const QPointF& global, Qt::MouseButtons buttons,
                   Qt::KeyboardModifiers modifiers) override;
  bool handleTouch(QtWaylandClient::QWaylandInputDevice* inputDevice, const QPointF& local,
                   const QPointF& global, QEventPoint::State state,
                   Qt::KeyboardModifiers modifiers) override;

 protected:
  void paint(QPaintDevice* device) override;

 private:
  using Button = TitleBarLayout::Button;

  // The bar laid out for the window's present size, flags and icon.
  TitleBarLayout Layout() const;
  void Press(Button button);

  QStaticText title_;
  Button pressed_ = Button::None;
  // Qt tells the bar of the pointer's moves over it, not of its leaving the surface from there;
  // the seat of the last event knows where its pointer is.
  QPointer<QtWaylandClient::QWaylandInputDevice> pointer_;
  bool pointerOnFrame_ = false;
  QPointer<FrameTeller> teller_;
};

// Work-around WaylandPointerFocus: what the program reads of the title bar. Qt reports the
// pointer's move from the client area onto the bar as a Leave of the window and tells nothing
// when it leaves the bar, so the window's events cannot tell the bar from the desktop. This
// child of the window, named "varudovadure-title-bar", tells in its property pointerOnFrame,
// and in pointerOnWindow whether the seat's pointer is on the window's surface at all, which
// Qt's own Leave hides while a menu or a box holds the pointer (platform/wayland/OwnTitleBar.cpp
// reads them by these names). Made at the first pointer event over the window, deleted with the
// title bar.
class FrameTeller final : public QObject {
  Q_OBJECT
  Q_PROPERTY(bool pointerOnFrame READ PointerOnFrame)
  Q_PROPERTY(bool pointerOnWindow READ PointerOnWindow)

 public:
  FrameTeller(const TitleBar* bar, QWindow* window);
  bool PointerOnFrame() const { return bar_->PointerOnFrame(); }
  bool PointerOnWindow() const { return bar_->PointerOnWindow(); }

 private:
  const TitleBar* bar_;
};

// What Qt's Wayland client loads from wayland-decoration-client/ when QT_WAYLAND_DECORATION
// names "varudovadure".
class TitleBarPlugin : public QtWaylandClient::QWaylandDecorationPlugin {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID VARUDOV_WAYLAND_DECORATION_IID FILE "titlebar.json")

 public:
  QtWaylandClient::QWaylandAbstractDecoration* create(const QString& key,
                                                      const QStringList& parameters) override;
};

}  // namespace varudov

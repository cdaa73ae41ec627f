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

#include <QList>
#include <QRectF>
#include <QStaticText>

#include "plugins/titlebar/QtWaylandDecoration.h"

namespace varudov {

class TitleBar final : public QtWaylandClient::QWaylandAbstractDecoration {
 public:
  enum class Button { None, Close, Maximize, Minimize };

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
  struct Placed {
    Button button;
    QRectF rect;
  };

  QRect Surface() const;  // the whole surface, frame included, in surface coordinates
  bool Resizable() const;
  QList<Placed> Buttons() const;  // right to left: close, maximize, minimize, as offered
  Button ButtonAt(const QPointF& local) const;
  void Press(Button button);

  QStaticText title_;
  Button pressed_ = Button::None;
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

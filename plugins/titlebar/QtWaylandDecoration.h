// The two classes of Qt's Wayland client that a title bar plugin implements. Where Qt installs
// the private headers of its Wayland client (Debian 13: qt6-wayland-private-dev), they come
// from there. Debian 12 installs none (qt6-wayland-dev holds the public ones only), so for
// Qt 6.4 they are declared here as the library exports them; the functions are those of
// libQt6WaylandClient.so.6, and the virtual functions stand in the library's order (the test
// plugins.qt_vtables holds them against the installed library's vtables, slot by slot). The
// plugin is chosen only while the Qt it was built against runs (platform/wayland/OwnTitleBar.cpp).
#pragma once

#if VARUDOV_QT_WAYLAND_PRIVATE_HEADERS

#include <QtWaylandClient/private/qwaylandabstractdecoration_p.h>
#include <QtWaylandClient/private/qwaylanddecorationplugin_p.h>
#include <QtWaylandClient/private/qwaylandinputdevice_p.h>

#define VARUDOV_WAYLAND_DECORATION_IID QWaylandDecorationFactoryInterface_iid

#else

#include <QEventPoint>
#include <QImage>
#include <QMargins>
#include <QObject>
#include <QPointF>

class QPaintDevice;
class QWindow;

#define VARUDOV_WAYLAND_DECORATION_IID \
  "org.qt-project.Qt.WaylandClient.QWaylandDecorationFactoryInterface.5.4"

namespace QtWaylandClient {

class QWaylandWindow;

// The seat whose pointer events Qt hands to the decoration; of it only the window the pointer is
// on, null once it has left the program's surfaces. QObject is its first base.
class QWaylandInputDevice : public QObject {
 public:
  QWaylandWindow* pointerFocus() const;
};

// The title bar and the frame of one window: Qt asks for its margins, has it paint them into
// the window's surface and hands it the pointer events over them.
class QWaylandAbstractDecoration : public QObject {
 public:
  enum MarginsType { Full, ShadowsExcluded, ShadowsOnly };

  static const QMetaObject staticMetaObject;
  const QMetaObject* metaObject() const override;
  void* qt_metacast(const char* name) override;
  int qt_metacall(QMetaObject::Call call, int id, void** arguments) override;

  QWaylandAbstractDecoration();
  ~QWaylandAbstractDecoration() override;

  void setWaylandWindow(QWaylandWindow* window);
  QWaylandWindow* waylandWindow() const;

  void update();
  bool isDirty() const;

  virtual QMargins margins(MarginsType marginsType = Full) const = 0;

  QWindow* window() const;
  const QImage& contentImage();

  virtual bool handleMouse(QWaylandInputDevice* inputDevice, const QPointF& local,
                           const QPointF& global, Qt::MouseButtons buttons,
                           Qt::KeyboardModifiers modifiers) = 0;
  virtual bool handleTouch(QWaylandInputDevice* inputDevice, const QPointF& local,
                           const QPointF& global, QEventPoint::State state,
                           Qt::KeyboardModifiers modifiers) = 0;

 protected:
  virtual void paint(QPaintDevice* device) = 0;

  void setMouseButtons(Qt::MouseButtons buttons);

  void startResize(QWaylandInputDevice* inputDevice, Qt::Edges edges, Qt::MouseButtons buttons);
  void startMove(QWaylandInputDevice* inputDevice, Qt::MouseButtons buttons);
  void showWindowMenu(QWaylandInputDevice* inputDevice);

  bool isLeftClicked(Qt::MouseButtons newButtons);
  bool isRightClicked(Qt::MouseButtons newButtons);
  bool isLeftReleased(Qt::MouseButtons newButtons);
};

// What Qt's plugin loader finds in wayland-decoration-client/ and asks for a decoration.
class QWaylandDecorationPlugin : public QObject {
 public:
  static const QMetaObject staticMetaObject;
  const QMetaObject* metaObject() const override;
  void* qt_metacast(const char* name) override;
  int qt_metacall(QMetaObject::Call call, int id, void** arguments) override;

  explicit QWaylandDecorationPlugin(QObject* parent = nullptr);
  ~QWaylandDecorationPlugin() override;

  virtual QWaylandAbstractDecoration* create(const QString& key, const QStringList& parameters) = 0;
};

}  // namespace QtWaylandClient

#endif  // VARUDOV_QT_WAYLAND_PRIVATE_HEADERS

// The two classes of Qt 6.4's Wayland client that a client-buffer integration plugin implements,
// declared as the library exports them. Debian 12 installs no private headers of Qt's Wayland
// client, so they are written out here; the virtual functions stand in the library's order
// (that of libQt6WaylandEglClientHwIntegration.so.6's own integration; the test
// plugins.qt_vtables holds them against the installed libraries' vtables, slot by slot). Qt's
// inline virtual functions are declared pure: the plugin's integration defines every one of them.
// Built only against Qt 6.4 (CMakeLists.txt), and chosen only while a Qt 6.4 runs
// (platform/wayland/WaylandBuffers.cpp).
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

class QPlatformOpenGLContext;
class QSurfaceFormat;
class QWindow;

#define VARUDOV_WAYLAND_BUFFER_INTEGRATION_IID \
  "org.qt-project.Qt.WaylandClient.QWaylandClientBufferIntegrationFactoryInterface.5.3"

namespace QtWaylandClient {

class QWaylandDisplay;
class QWaylandWindow;

// How the windows' buffers reach the compositor beyond shared memory, which Qt's Wayland client
// does itself; asked also whether Qt may draw its own title bars.
class QWaylandClientBufferIntegration {
 public:
  enum NativeResource { EglDisplay, EglConfig, EglContext };

  QWaylandClientBufferIntegration();
  virtual ~QWaylandClientBufferIntegration();

  virtual void initialize(QWaylandDisplay* display) = 0;
  virtual bool isValid() const = 0;
  virtual bool supportsThreadedOpenGL() const = 0;
  virtual bool supportsWindowDecoration() const = 0;
  virtual QWaylandWindow* createEglWindow(QWindow* window) = 0;
  virtual QPlatformOpenGLContext* createPlatformOpenGLContext(
      const QSurfaceFormat& format, QPlatformOpenGLContext* share) const = 0;
  virtual void* nativeResource(NativeResource resource) = 0;
  virtual void* nativeResourceForContext(NativeResource resource,
                                         QPlatformOpenGLContext* context) = 0;
};

// Qt's loader of the integrations in wayland-graphics-integration-client/, used here to load
// Qt's EGL integration only once a window asks for OpenGL.
class QWaylandClientBufferIntegrationFactory {
 public:
  static QStringList keys();
  static QWaylandClientBufferIntegration* create(const QString& name, const QStringList& args);
};

// What Qt's plugin loader finds in wayland-graphics-integration-client/ and asks for an
// integration.
class QWaylandClientBufferIntegrationPlugin : public QObject {
 public:
  static const QMetaObject staticMetaObject;
  const QMetaObject* metaObject() const override;
  void* qt_metacast(const char* name) override;
  int qt_metacall(QMetaObject::Call call, int id, void** arguments) override;

  explicit QWaylandClientBufferIntegrationPlugin(QObject* parent = nullptr);
  ~QWaylandClientBufferIntegrationPlugin() override;

  virtual QWaylandClientBufferIntegration* create(const QString& key,
                                                  const QStringList& parameters) = 0;
};

}  // namespace QtWaylandClient

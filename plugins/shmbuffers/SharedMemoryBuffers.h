// Work-around SharedMemoryBuffers: a client-buffer integration of Qt's Wayland client that loads
// nothing. Qt 6.4 loads its EGL integration (libEGL, Mesa's driver, LLVM: some 30 libraries and
// 50 MB) for every program on Wayland, and draws its title bars only where an integration is
// loaded and says they may be drawn; the program paints with the raster engine into shared
// memory, which Qt's Wayland client does without any integration. This one says the title bars
// may be drawn and hands OpenGL, should a window ever ask for it, to Qt's EGL integration,
// loaded only then.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtPlugin>
#include <memory>

#include "plugins/shmbuffers/QtWaylandBufferIntegration.h"

namespace varudov {

class SharedMemoryBuffers final : public QtWaylandClient::QWaylandClientBufferIntegration {
 public:
  void initialize(QtWaylandClient::QWaylandDisplay* display) override;
  bool isValid() const override { return true; }
  bool supportsThreadedOpenGL() const override { return false; }
  bool supportsWindowDecoration() const override { return true; }
  QtWaylandClient::QWaylandWindow* createEglWindow(QWindow* window) override;
  QPlatformOpenGLContext* createPlatformOpenGLContext(const QSurfaceFormat& format,
                                                      QPlatformOpenGLContext* share) const override;
  void* nativeResource(NativeResource resource) override;
  void* nativeResourceForContext(NativeResource resource, QPlatformOpenGLContext* context) override;

 private:
  // Qt's EGL integration, loaded at the first question about OpenGL; none where it is missing.
  QtWaylandClient::QWaylandClientBufferIntegration* Gl() const;

  QtWaylandClient::QWaylandDisplay* display_ = nullptr;
  mutable std::unique_ptr<QtWaylandClient::QWaylandClientBufferIntegration> gl_;
  mutable bool glLooked_ = false;
};

class SharedMemoryBuffersPlugin : public QtWaylandClient::QWaylandClientBufferIntegrationPlugin {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID VARUDOV_WAYLAND_BUFFER_INTEGRATION_IID FILE "shmbuffers.json")

 public:
  QtWaylandClient::QWaylandClientBufferIntegration* create(const QString& key,
                                                           const QStringList& parameters) override;
};

}  // namespace varudov

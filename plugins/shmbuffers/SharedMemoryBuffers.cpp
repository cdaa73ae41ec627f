#include "plugins/shmbuffers/SharedMemoryBuffers.h"

namespace varudov {

void SharedMemoryBuffers::initialize(QtWaylandClient::QWaylandDisplay* display) {
  display_ = display;
}

QtWaylandClient::QWaylandClientBufferIntegration* SharedMemoryBuffers::Gl() const {
  if (!glLooked_) {
    glLooked_ = true;
    const QString egl = QStringLiteral("wayland-egl");
    if (QtWaylandClient::QWaylandClientBufferIntegrationFactory::keys().contains(egl))
      gl_.reset(QtWaylandClient::QWaylandClientBufferIntegrationFactory::create(egl, {}));
    if (gl_) gl_->initialize(display_);
    if (gl_ && !gl_->isValid()) gl_.reset();
  }
  return gl_.get();
}

// Qt asks only for a window that paints with OpenGL; the program's windows never do.
QtWaylandClient::QWaylandWindow* SharedMemoryBuffers::createEglWindow(QWindow* window) {
  QtWaylandClient::QWaylandClientBufferIntegration* gl = Gl();
  return gl != nullptr ? gl->createEglWindow(window) : nullptr;
}

QPlatformOpenGLContext* SharedMemoryBuffers::createPlatformOpenGLContext(
    const QSurfaceFormat& format, QPlatformOpenGLContext* share) const {
  QtWaylandClient::QWaylandClientBufferIntegration* gl = Gl();
  return gl != nullptr ? gl->createPlatformOpenGLContext(format, share) : nullptr;
}

// Resources of OpenGL exist only once it is loaded; asking for them loads nothing.
void* SharedMemoryBuffers::nativeResource(NativeResource resource) {
  return gl_ ? gl_->nativeResource(resource) : nullptr;
}

void* SharedMemoryBuffers::nativeResourceForContext(NativeResource resource,
                                                    QPlatformOpenGLContext* context) {
  return gl_ ? gl_->nativeResourceForContext(resource, context) : nullptr;
}

QtWaylandClient::QWaylandClientBufferIntegration* SharedMemoryBuffersPlugin::create(
    const QString& key, const QStringList&) {
  return key == QLatin1String("varudovadure-shm") ? new SharedMemoryBuffers : nullptr;
}

}  // namespace varudov

// For check_qt_vtables.py: one class derived from each class of Qt's Wayland client that the
// plugins declare by hand. Each overrides nothing and has a key function of its own, so that its
// vtable, emitted here, holds the functions of the declaration in its order. Compiled, never
// linked: the functions it names are Qt's.
#include "plugins/shmbuffers/QtWaylandBufferIntegration.h"
#include "plugins/titlebar/QtWaylandDecoration.h"

namespace varudov_probe {

// The destructor is the key function: it adds no slot of its own.
#define VARUDOV_PROBE(Name)             \
  struct Name : QtWaylandClient::Name { \
    ~Name() override;                   \
  };                                    \
  Name::~Name() = default;

VARUDOV_PROBE(QWaylandAbstractDecoration)
VARUDOV_PROBE(QWaylandDecorationPlugin)
VARUDOV_PROBE(QWaylandClientBufferIntegration)
VARUDOV_PROBE(QWaylandClientBufferIntegrationPlugin)

}  // namespace varudov_probe

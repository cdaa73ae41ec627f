#include "platform/desktop/FixedSizeHints.h"

#include <QWidget>

#include "platform/Workarounds.h"

namespace varudov {

void AnnounceFixedSize(QWidget& window) {
  // Work-around FixedSizeIncrement: the base size is the fixed size, so the window manager's
  // steps of Qt's made-up increment start from there and none fits between minimum and maximum.
  if (!WorkaroundNeeded(Workaround::FixedSizeIncrement)) return;
  if (window.minimumSize() != window.maximumSize()) return;
  window.setBaseSize(window.minimumSize());
}

}  // namespace varudov

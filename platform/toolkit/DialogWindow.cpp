#include "platform/toolkit/DialogWindow.h"

#include <QDialog>
#include <QKeyEvent>
#include <QString>

namespace varudov {

void SetUpDialogWindow(QDialog& dialog, const QString& caption) {
  dialog.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                        Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  dialog.setWindowTitle(caption);
}

bool CloseOnAltF4(QWidget& window, const QKeyEvent& event) {
  if (event.key() != Qt::Key_F4 || event.modifiers() != Qt::AltModifier) return false;
  window.close();
  return true;
}

}  // namespace varudov

#include "platform/toolkit/Form.h"

#include <QCloseEvent>
#include <QColor>
#include <QHideEvent>
#include <QKeyEvent>
#include <QPalette>
#include <QShowEvent>

#include "platform/Errors.h"
#include "platform/desktop/CentreOnScreen.h"
#include "platform/desktop/FixedSizeHints.h"
#include "platform/desktop/WindowOwner.h"
#include "platform/toolkit/Colors.h"
#include "platform/toolkit/DialogWindow.h"

namespace varudov {

TForm::TForm(const QString& caption, QSize clientSize, QWidget* parent) : QDialog(parent) {
  SetUpDialogWindow(*this, caption);
  setFixedSize(clientSize);
  // No icon of its own: a window without one shows the application icon, also when the
  // application icon is set only after the window was created.
  QPalette green = palette();
  green.setColor(QPalette::Window, clGreen);
  setPalette(green);
  setAutoFillBackground(true);
}

void TForm::EnsureControls() {
  if (controlsBuilt_) return;
  controlsBuilt_ = true;
  BuildControls();
}

void TForm::setVisible(bool visible) {
  // Built before the window becomes visible, so that the new controls show with it.
  if (visible) EnsureControls();
  QDialog::setVisible(visible);
}

TModalResult TForm::ShowModal() {
  if (isVisible())
    throw EInvalidOperation("Aus einem sichtbaren Fenster kann kein modales gemacht werden");
  EnsureControls();  // here, so that an error while building leaves before the modal loop
  setWindowModality(Qt::ApplicationModal);
  // Over the window it was opened from, which gets the keyboard back.
  const OwnedShowing showing(*this);
  exec();
  return mrCancel;
}

void TForm::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return;  // taken here, so that the dialog does not close or press a default button
    default:
      if (CloseOnAltF4(*this, *event)) return;
      break;
  }
  QDialog::keyPressEvent(event);
}

void TForm::reject() {}

void TForm::closeEvent(QCloseEvent* event) {
  // QDialog would reject() here, which does nothing for a form; accepting hides the window
  // and ends the modal loop.
  setResult(mrCancel);
  event->accept();
}

void TForm::showEvent(QShowEvent* event) {
  if (!event->spontaneous()) {
    AnnounceFixedSize(*this);
    if (lastPosition_)
      setGeometry(QRect(*lastPosition_, size()));
    else
      CentreOnScreen(*this);
  }
  QDialog::showEvent(event);
}

void TForm::hideEvent(QHideEvent* event) {
  if (!event->spontaneous()) lastPosition_ = geometry().topLeft();  // the client area's place
  QDialog::hideEvent(event);
}

}  // namespace varudov

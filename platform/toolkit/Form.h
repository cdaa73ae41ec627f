// The base of the program's secondary windows: a fixed client size, the close box only, the
// application icon, centred at the first showing and later where it last closed, shown
// modally with a nested event loop. Escape and Enter do not close it.
#pragma once

#include <QDialog>
#include <QPoint>
#include <QSize>
#include <optional>

#include "core/Typen.h"

class QKeyEvent;

namespace varudov {

class TForm : public QDialog {
  Q_OBJECT

 public:
  TForm(const QString& caption, QSize clientSize, QWidget* parent = nullptr);

  // Shows the window modally and returns when it is closed (always mrCancel: the close box,
  // the system menu and Alt+F4 are the only ways out). A window that is already visible is
  // refused with EInvalidOperation.
  TModalResult ShowModal();

  // Whether the controls are there: they are built at the first showing and kept.
  bool ControlsBuilt() const { return controlsBuilt_; }
  // Builds the controls now, if they are not there yet.
  void EnsureControls();

  void setVisible(bool visible) override;

 protected:
  // Builds the window's controls, once, just before the window first shows: a window that is
  // never shown costs no fonts, pictures or layout.
  virtual void BuildControls() {}

  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  // Escape must not close the window, so rejecting does nothing.
  void reject() override;

 private:
  bool controlsBuilt_ = false;
  std::optional<QPoint> lastPosition_;  // of the client area, when the window last closed
};

}  // namespace varudov

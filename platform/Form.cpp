#include "platform/Form.h"

#include <QApplication>
#include <QCloseEvent>
#include <QColor>
#include <QHideEvent>
#include <QKeyEvent>
#include <QMargins>
#include <QPalette>
#include <QScreen>
#include <QShowEvent>

#include "platform/Colors.h"
#include "platform/Errors.h"

namespace varudov {
namespace {

// A dialog with title bar, system menu and close box; no minimize, maximize or help button.
constexpr Qt::WindowFlags kFormFlags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                       Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;

QMargins FrameMarginsOf(const QWidget& window) {
  const QRect frame = window.frameGeometry();
  const QRect client = window.geometry();
  return {client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
          frame.bottom() - client.bottom()};
}

// The margins to centre with while a window's own frame is not known yet: those of another
// visible window of the program, or none.
QMargins EstimatedFrameMargins(const QWidget& window) {
  for (const QWidget* other : QApplication::topLevelWidgets()) {
    if (other == &window || !other->isVisible()) continue;
    const QMargins margins = FrameMarginsOf(*other);
    if (!margins.isNull()) return margins;
  }
  return {};
}

// Puts the client area where it must stand for a frame of these margins to be centred in the
// primary screen's available area. Placed by its client area, the window stays where it is
// put whatever the window system knows about its frame at the time.
void PlaceCentred(QWidget& window, QMargins frameMargins) {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) return;
  QRect frame(QPoint(0, 0), window.size().grownBy(frameMargins));
  frame.moveCenter(screen->availableGeometry().center());
  window.setGeometry(frame.marginsRemoved(frameMargins));
}

// Centres the window once more when the window manager has framed it with other margins than
// those it was placed with. The frame is known when the window is first painted or activated,
// which only happens once it is mapped, and before anyone can drag it; one look is all it gets.
class RecentreWhenFramed : public QObject {
 public:
  RecentreWhenFramed(QWidget& window, QMargins assumed) : QObject(&window), assumed_(assumed) {
    window.installEventFilter(this);
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    auto& window = static_cast<QWidget&>(*watched);
    const bool mapped = event->spontaneous() &&
                        (event->type() == QEvent::Paint || event->type() == QEvent::WindowActivate);
    if (mapped) {
      const QMargins actual = FrameMarginsOf(window);
      if (actual != assumed_) PlaceCentred(window, actual);
    }
    if (mapped || event->type() == QEvent::Hide) Finish(window);
    return false;
  }

 private:
  void Finish(QWidget& window) {
    window.removeEventFilter(this);
    deleteLater();
  }

  QMargins assumed_;
};

}  // namespace

void CentreOnScreen(QWidget& window) {
  // A window that was never mapped has no frame yet; asking the window system for it this
  // early would only give none. Another window's frame stands in until it is known.
  const QMargins assumed = EstimatedFrameMargins(window);
  PlaceCentred(window, assumed);
  new RecentreWhenFramed(window, assumed);  // owned by the window, gone once it has acted
}

TForm::TForm(const QString& caption, QSize clientSize, QWidget* parent)
    : QDialog(parent, kFormFlags) {
  setWindowTitle(caption);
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

bool CloseOnAltF4(QWidget& window, const QKeyEvent& event) {
  if (event.key() != Qt::Key_F4 || event.modifiers() != Qt::AltModifier) return false;
  window.close();
  return true;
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

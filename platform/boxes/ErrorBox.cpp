#include "platform/boxes/ErrorBox.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

#include "platform/boxes/MessageDlg.h"

namespace varudov {

std::string WithFullStop(const std::string& utf8Text) {
  constexpr unsigned char kFullStop = '.';
  if (!utf8Text.empty() && static_cast<unsigned char>(utf8Text.back()) > kFullStop)
    return utf8Text + ".";
  return utf8Text;
}

void ShowErrorBox(const QString& caption, const std::string& utf8Text) {
  const QPointer<QWidget> previouslyActive = QApplication::activeWindow();
  MessageDlgWithCaption(caption, QString::fromStdString(WithFullStop(utf8Text)), mtError, mbOK);
  // Without a window manager nobody gives the activation back, and keys would go nowhere.
  if (previouslyActive && previouslyActive->isVisible()) {
    previouslyActive->activateWindow();
    previouslyActive->raise();
  }
}

}  // namespace varudov

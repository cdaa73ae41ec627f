#include "platform/boxes/ErrorBox.h"

#include "platform/boxes/MessageDlg.h"

namespace varudov {

std::string WithFullStop(const std::string& utf8Text) {
  constexpr unsigned char kFullStop = '.';
  if (!utf8Text.empty() && static_cast<unsigned char>(utf8Text.back()) > kFullStop)
    return utf8Text + ".";
  return utf8Text;
}

void ShowErrorBox(const QString& caption, const std::string& utf8Text) {
  // The box gives the activation back as it ends, like every box (OwnedShowing).
  MessageDlgWithCaption(caption, QString::fromStdString(WithFullStop(utf8Text)), mtError, mbOK);
}

}  // namespace varudov

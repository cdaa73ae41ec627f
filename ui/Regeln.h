// The rules window: the rules of the game under the heading "Spielregeln", with a chest on
// either side of the heading.
#pragma once

#include <QLabel>
#include <QPlainTextEdit>

#include "platform/toolkit/Form.h"
#include "platform/toolkit/Image.h"
#include "platform/toolkit/Panel.h"

namespace varudov {

class TRegelnBox : public TForm {
  Q_OBJECT

 public:
  explicit TRegelnBox(QWidget* parent = nullptr);

  // Built at the first showing.
  TPanel* Panel1 = nullptr;
  QLabel* Ueberschrift = nullptr;
  QPlainTextEdit* MemoRegeln = nullptr;
  TImage* RegelnIconL = nullptr;
  TImage* RegelnIconR = nullptr;

  // A click on the green margin asks for this window to be shown modally once more, which
  // the platform refuses while it is open; the refusal shows in the error box.
  void FormClick(QObject* sender);

 protected:
  void BuildControls() override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  bool leftPressed_ = false;
};

extern TRegelnBox* RegelnBox;

}  // namespace varudov

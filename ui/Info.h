// The information window: the program's name and version, the author credit line (a click
// opens the author window), a note, and the web and mail links that go to the desktop.
#pragma once

#include <QLabel>
#include <array>

#include "platform/Form.h"
#include "platform/Panel.h"

namespace varudov {

class TInfoBox : public TForm {
  Q_OBJECT

 public:
  explicit TInfoBox(QWidget* parent = nullptr);

  // Built at the first showing.
  TPanel* Panel1 = nullptr;
  QLabel* ProductName = nullptr;
  QLabel* Version = nullptr;
  QLabel* Copyright = nullptr;
  QLabel* Hinweis = nullptr;
  QLabel* Internet = nullptr;
  QLabel* MailTo = nullptr;

  void InternetClick(QObject* sender);
  void InternetMouseEnter(QObject* sender);
  void InternetMouseLeave(QObject* sender);
  void MailToMouseEnter(QObject* sender);
  void MailToMouseLeave(QObject* sender);
  void MailToClick(QObject* sender);
  void CopyrightClick(QObject* sender);

 protected:
  void BuildControls() override;
  // Turns the pointer and clicks on the three active labels into their handlers.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  using Handler = void (TInfoBox::*)(QObject*);
  struct LabelEvents {
    QLabel* label;
    Handler click;
    Handler enter;  // may be null
    Handler leave;  // may be null
  };

  bool Dispatch(const LabelEvents& events, QEvent* event);

  std::array<LabelEvents, 3> labelEvents_{};
  QObject* pressedLabel_ = nullptr;  // where the left button went down
};

extern TInfoBox* InfoBox;

}  // namespace varudov

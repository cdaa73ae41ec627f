// The information window: the program's name and version, the author credit line (a click
// opens the author window), a note, and the web and mail links that go to the desktop.
#pragma once

#include <QLabel>

#include "platform/toolkit/Form.h"
#include "platform/toolkit/LinkLabel.h"
#include "platform/toolkit/Panel.h"

namespace varudov {

class TInfoBox : public TForm {
  Q_OBJECT

 public:
  explicit TInfoBox(QWidget* parent = nullptr);

  // Built at the first showing.
  TPanel* Panel1 = nullptr;
  QLabel* ProductName = nullptr;
  QLabel* Version = nullptr;
  TLinkLabel* Copyright = nullptr;
  QLabel* Hinweis = nullptr;
  TLinkLabel* Internet = nullptr;
  TLinkLabel* MailTo = nullptr;

  // The links' handlers. Enter and leave follow the keyboard focus as well as the pointer,
  // so a link reached with Tab looks like one under the pointer.
 public slots:
  void InternetClick();
  void InternetMouseEnter();
  void InternetMouseLeave();
  void MailToMouseEnter();
  void MailToMouseLeave();
  void MailToClick();
  void CopyrightClick();

 protected:
  void BuildControls() override;
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;
};

extern TInfoBox* InfoBox;

}  // namespace varudov

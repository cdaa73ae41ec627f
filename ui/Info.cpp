#include "ui/Info.h"

#include <QApplication>
#include <QFont>
#include <QPalette>
#include <QShowEvent>

#include "platform/boxes/Application.h"
#include "platform/toolkit/Colors.h"
#include "platform/toolkit/Fonts.h"
#include "platform/toolkit/LinkOpener.h"
#include "ui/About.h"
#include "ui/Kontakt.h"

namespace varudov {

TInfoBox* InfoBox = nullptr;

namespace {

QFont BoldFont(const QString& family, int pixelSize) {
  return DesignFont(family, pixelSize, true);
}

void SetTextColour(QLabel* label, QColor colour) {
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, colour);
  label->setPalette(palette);
}

// A transparent label that takes the size of its text from its fixed top-left corner.
template <class Label = QLabel>
Label* AutoSizeLabel(QWidget* panel, int left, int top, const QString& text, const QFont& font) {
  auto* label = new Label(panel);
  label->setTextFormat(Qt::PlainText);
  label->setText(text);
  label->setFont(font);
  label->move(left, top);
  label->adjustSize();
  return label;
}

// Style first, then colour, then size, each font change resizing the label.
void SetLinkLook(QLabel* label, bool underline, QColor colour, qreal points) {
  QFont font = label->font();
  font.setBold(true);
  font.setUnderline(underline);
  label->setFont(font);
  label->adjustSize();
  SetTextColour(label, colour);
  font.setPointSizeF(points);
  label->setFont(font);
  label->adjustSize();
}

constexpr qreal kHoverPoints = 14;
constexpr qreal kRestPoints = 10;

}  // namespace

TInfoBox::TInfoBox(QWidget* parent)
    : TForm(QStringLiteral("Über das Programm"), QSize(402, 229), parent) {}

void TInfoBox::BuildControls() {
  Panel1 = new TPanel(clLime, bvLowered, bvRaised, this);
  const QString sansSerif = QStringLiteral("MS Sans Serif");
  Panel1->setGeometry(16, 16, 369, 193);

  ProductName = AutoSizeLabel(Panel1, 112, 16, QStringLiteral("Varudovadure"),
                              BoldFont(QStringLiteral("Kids"), 20));
  SetTextColour(ProductName, clRed);
  // The window's own text, not the package version (that one comes from project()).
  Version =
      AutoSizeLabel(Panel1, 152, 48, QStringLiteral("Version 3.1.4"), BoldFont(sansSerif, 10));
  Copyright = AutoSizeLabel<TLinkLabel>(Panel1, 144, 72, kontakt::Autorenzeile.toString(),
                                        BoldFont(sansSerif, 10));
  Copyright->setCursor(Qt::PointingHandCursor);

  Hinweis = new QLabel(Panel1);
  Hinweis->setTextFormat(Qt::PlainText);
  Hinweis->setText(QStringLiteral("Dies Superprogramm wurde  Anno 2003 entwickelt."));
  Hinweis->setFont(BoldFont(sansSerif, 10));
  SetTextColour(Hinweis, clBlack);
  Hinweis->setWordWrap(true);
  Hinweis->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  Hinweis->setGeometry(40, 93, 297, 26);

  Internet = AutoSizeLabel<TLinkLabel>(Panel1, 96, 128, kontakt::Webadresse.toString(),
                                       BoldFont(sansSerif, 13));
  MailTo = AutoSizeLabel<TLinkLabel>(Panel1, 112, 160, kontakt::Mailadresse.toString(),
                                     BoldFont(sansSerif, 13));
  for (QLabel* link : {Copyright, Internet, MailTo}) link->setCursor(Qt::PointingHandCursor);

  connect(Copyright, &TLinkLabel::clicked, this, Guard([this] { CopyrightClick(); }));
  connect(Internet, &TLinkLabel::clicked, this, Guard([this] { InternetClick(); }));
  connect(Internet, &TLinkLabel::entered, this, Guard([this] { InternetMouseEnter(); }));
  connect(Internet, &TLinkLabel::left, this, Guard([this] { InternetMouseLeave(); }));
  connect(MailTo, &TLinkLabel::clicked, this, Guard([this] { MailToClick(); }));
  connect(MailTo, &TLinkLabel::entered, this, Guard([this] { MailToMouseEnter(); }));
  connect(MailTo, &TLinkLabel::left, this, Guard([this] { MailToMouseLeave(); }));

  // A screen reader reads a window's labels of three words and more as it opens; the name and
  // the version are told as the window's description.
  setAccessibleDescription(ProductName->text() + QStringLiteral(", ") + Version->text());
}

void TInfoBox::showEvent(QShowEvent* event) {
  TForm::showEvent(event);
  // None of the controls has the focus as the window opens, so that Return and Escape reach
  // the window, which ignores them; Tab reaches the links.
  if (!event->spontaneous()) setFocus(Qt::OtherFocusReason);
}

void TInfoBox::changeEvent(QEvent* event) {
  TForm::changeEvent(event);
  // Activated with the focus nowhere (the window system may activate it before it has been
  // shown), the window itself takes it.
  if (event->type() == QEvent::ActivationChange && isActiveWindow() &&
      QApplication::focusWidget() == nullptr)
    setFocus(Qt::ActiveWindowFocusReason);
}

void TInfoBox::InternetClick() {
  OpenLink(kontakt::Webadresse.toString());
}

void TInfoBox::InternetMouseEnter() {
  SetLinkLook(Internet, true, clGreen, kHoverPoints);
}

void TInfoBox::InternetMouseLeave() {
  SetLinkLook(Internet, false, clBlack, kRestPoints);
}

void TInfoBox::MailToMouseEnter() {
  SetLinkLook(MailTo, true, clRed, kHoverPoints);
}

void TInfoBox::MailToMouseLeave() {
  SetLinkLook(MailTo, false, clBlack, kRestPoints);
}

void TInfoBox::MailToClick() {
  OpenLink(QStringLiteral("mailto:").append(kontakt::Mailadresse).append(kontakt::MailAnfrage));
}

void TInfoBox::CopyrightClick() {
  if (Autor) Autor->ShowModal();
}

}  // namespace varudov

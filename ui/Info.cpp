#include "ui/Info.h"

#include <QEvent>
#include <QFont>
#include <QMouseEvent>
#include <QPalette>

#include "platform/Colors.h"
#include "platform/Fonts.h"
#include "platform/LinkOpener.h"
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
QLabel* AutoSizeLabel(QWidget* panel, int left, int top, const QString& text, const QFont& font) {
  auto* label = new QLabel(panel);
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
  Copyright =
      AutoSizeLabel(Panel1, 144, 72, kontakt::Autorenzeile.toString(), BoldFont(sansSerif, 10));
  Copyright->setCursor(Qt::PointingHandCursor);

  Hinweis = new QLabel(Panel1);
  Hinweis->setTextFormat(Qt::PlainText);
  Hinweis->setText(QStringLiteral("Dies Superprogramm wurde  Anno 2003 entwickelt."));
  Hinweis->setFont(BoldFont(sansSerif, 10));
  SetTextColour(Hinweis, clBlack);
  Hinweis->setWordWrap(true);
  Hinweis->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  Hinweis->setGeometry(40, 93, 297, 26);

  Internet =
      AutoSizeLabel(Panel1, 96, 128, kontakt::Webadresse.toString(), BoldFont(sansSerif, 13));
  MailTo =
      AutoSizeLabel(Panel1, 112, 160, kontakt::Mailadresse.toString(), BoldFont(sansSerif, 13));
  for (QLabel* link : {Copyright, Internet, MailTo}) link->setCursor(Qt::PointingHandCursor);

  labelEvents_ = {{
      {Copyright, &TInfoBox::CopyrightClick, nullptr, nullptr},
      {Internet, &TInfoBox::InternetClick, &TInfoBox::InternetMouseEnter,
       &TInfoBox::InternetMouseLeave},
      {MailTo, &TInfoBox::MailToClick, &TInfoBox::MailToMouseEnter, &TInfoBox::MailToMouseLeave},
  }};
  for (const LabelEvents& events : labelEvents_) events.label->installEventFilter(this);
}

void TInfoBox::InternetClick(QObject* /*sender*/) {
  OpenLink(kontakt::Webadresse.toString());
}

void TInfoBox::InternetMouseEnter(QObject* /*sender*/) {
  SetLinkLook(Internet, true, clGreen, kHoverPoints);
}

void TInfoBox::InternetMouseLeave(QObject* /*sender*/) {
  SetLinkLook(Internet, false, clBlack, kRestPoints);
}

void TInfoBox::MailToMouseEnter(QObject* /*sender*/) {
  SetLinkLook(MailTo, true, clRed, kHoverPoints);
}

void TInfoBox::MailToMouseLeave(QObject* /*sender*/) {
  SetLinkLook(MailTo, false, clBlack, kRestPoints);
}

void TInfoBox::MailToClick(QObject* /*sender*/) {
  OpenLink(QStringLiteral("mailto:").append(kontakt::Mailadresse).append(kontakt::MailAnfrage));
}

void TInfoBox::CopyrightClick(QObject* /*sender*/) {
  if (Autor) Autor->ShowModal();
}

bool TInfoBox::eventFilter(QObject* watched, QEvent* event) {
  for (const LabelEvents& events : labelEvents_) {
    if (events.label == watched) return Dispatch(events, event);
  }
  return TForm::eventFilter(watched, event);
}

bool TInfoBox::Dispatch(const LabelEvents& events, QEvent* event) {
  switch (event->type()) {
    case QEvent::Enter:
      if (events.enter) (this->*events.enter)(events.label);
      return false;
    case QEvent::Leave:
      if (events.leave) (this->*events.leave)(events.label);
      return false;
    case QEvent::MouseButtonPress:
      if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton) return false;
      pressedLabel_ = events.label;
      return true;
    case QEvent::MouseButtonRelease: {
      const auto* mouse = static_cast<QMouseEvent*>(event);
      if (mouse->button() != Qt::LeftButton) return false;
      // A click: pressed and released over the same label.
      const bool click = pressedLabel_ == events.label &&
                         events.label->rect().contains(mouse->position().toPoint());
      pressedLabel_ = nullptr;
      if (click) (this->*events.click)(events.label);
      return true;
    }
    default:
      return false;
  }
}

}  // namespace varudov

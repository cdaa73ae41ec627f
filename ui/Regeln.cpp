#include "ui/Regeln.h"

#include <QApplication>
#include <QFont>
#include <QMouseEvent>
#include <QPalette>
#include <QStringList>

#include "platform/Workarounds.h"
#include "platform/boxes/Application.h"
#include "platform/toolkit/Colors.h"
#include "platform/toolkit/Fonts.h"

namespace varudov {

TRegelnBox* RegelnBox = nullptr;

namespace {

QFont KidsFont(int pixelSize) {
  return DesignFont(QStringLiteral("Kids"), pixelSize, true);
}

TImage* ChestPicture(const QString& resource, int left, int top, QWidget* panel) {
  auto* picture = new TImage(panel);
  picture->LoadPicture(resource);
  picture->SetTransparent(true);
  picture->move(left, top);
  return picture;
}

// The rules, nine lines with the eighth empty.
const QStringList kRegelnText = {
    QStringLiteral("Du wählst eine Spielstufe aus, anschließend"),
    QStringLiteral("versteckst du die Truhen. Du erhältst Infos"),
    QStringLiteral("über die aktuellen Koordinaten, ebenso über"),
    QStringLiteral("die Entfernung zu den Truhen, wenn du"),
    QStringLiteral("einen Versuch gewagt hast."),
    QStringLiteral("Die Anzahl der Versuche nimmt mit der"),
    QStringLiteral("Höhe der Spielstufe ab!"),
    QString(),
    QStringLiteral("Viel Spaß!!!"),
};

}  // namespace

TRegelnBox::TRegelnBox(QWidget* parent)
    : TForm(QStringLiteral("Regeln"), QSize(417, 293), parent) {}

void TRegelnBox::BuildControls() {
  Panel1 = new TPanel(clLime, bvLowered, bvRaised, this);
  Ueberschrift = new QLabel(Panel1);
  MemoRegeln = new QPlainTextEdit(Panel1);
  RegelnIconL = ChestPicture(QStringLiteral(":/bilder/RegelnIconL.bmp"), 24, 24, Panel1);
  RegelnIconR = ChestPicture(QStringLiteral(":/bilder/RegelnIconR.bmp"), 294, 24, Panel1);
  Panel1->setGeometry(16, 8, 385, 265);

  Ueberschrift->setTextFormat(Qt::PlainText);
  Ueberschrift->setText(QStringLiteral("Spielregeln"));
  Ueberschrift->setFont(KidsFont(19));
  QPalette headingPalette = Ueberschrift->palette();
  headingPalette.setColor(QPalette::Window, clLime);
  headingPalette.setColor(QPalette::WindowText, clRed);
  Ueberschrift->setPalette(headingPalette);
  Ueberschrift->setAutoFillBackground(true);
  Ueberschrift->move(126, 28);
  Ueberschrift->adjustSize();
  // A screen reader reads a window's labels of three words and more as it opens; the
  // one-word heading is told as the window's description.
  // Work-around DescriptionUnlikeName: Orca 48 leaves out a description that resembles the
  // window's name ("Regeln", 0.71 alike by its measure, 0.7 its limit); with a full stop the
  // heading, which sounds the same, is alike by 0.67 and spoken.
  const QString heading = Ueberschrift->text();
  setAccessibleDescription(
      WorkaroundNeeded(Workaround::DescriptionUnlikeName) ? heading + QLatin1Char('.') : heading);

  MemoRegeln->setGeometry(16, 96, 353, 153);
  MemoRegeln->setFont(KidsFont(13));
  QPalette memoPalette = MemoRegeln->palette();
  memoPalette.setColor(QPalette::Base, clYellow);
  memoPalette.setColor(QPalette::Text, clBlue);
  // The edit border takes its shades from the window colour: the standard one, not the lime
  // that the panel hands down.
  memoPalette.setColor(QPalette::Window, QApplication::palette().color(QPalette::Window));
  MemoRegeln->setPalette(memoPalette);
  MemoRegeln->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  MemoRegeln->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  MemoRegeln->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  MemoRegeln->setPlainText(kRegelnText.join(QLatin1Char('\n')));
  // Read-only, but the caret moves and text can be selected and copied.
  MemoRegeln->setReadOnly(true);
  MemoRegeln->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
  MemoRegeln->setFocus();
}

void TRegelnBox::FormClick(QObject* /*sender*/) {
  // A click while the window shows modally is refused with an error (EInvalidOperation).
  Guarded([this] { ShowModal(); });
}

void TRegelnBox::mousePressEvent(QMouseEvent* event) {
  leftPressed_ = event->button() == Qt::LeftButton;
  TForm::mousePressEvent(event);
}

void TRegelnBox::mouseReleaseEvent(QMouseEvent* event) {
  const bool click = leftPressed_ && event->button() == Qt::LeftButton &&
                     rect().contains(event->position().toPoint());
  leftPressed_ = false;
  TForm::mouseReleaseEvent(event);
  if (click) FormClick(this);
}

void TRegelnBox::showEvent(QShowEvent* event) {
  TForm::showEvent(event);
  MemoRegeln->setFocus();
}

}  // namespace varudov

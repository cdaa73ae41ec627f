#include "ui/About.h"

namespace varudov {

TAutor* Autor = nullptr;

TAutor::TAutor(QWidget* parent) : TForm(QStringLiteral("Der Autor"), QSize(183, 185), parent) {}

void TAutor::BuildControls() {
  TolvoBild = new TImage(this);
  TolvoBild->LoadPicture(QStringLiteral(":/bilder/TolvoBild.bmp"));
  TolvoBild->move(17, 16);
  // The hand shows over the picture although a click on it does nothing.
  TolvoBild->setCursor(Qt::PointingHandCursor);
  TolvoBild->setToolTip(QStringLiteral("Altmeister"));
  // Screen readers name the picture by its hint.
  TolvoBild->setAccessibleName(TolvoBild->toolTip());
  // Read with the window as it opens: it holds no control that takes the focus.
  setAccessibleDescription(TolvoBild->accessibleName());
}

}  // namespace varudov

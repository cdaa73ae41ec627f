// The author window: a picture of the author, nothing else.
#pragma once

#include "platform/toolkit/Form.h"
#include "platform/toolkit/Image.h"

namespace varudov {

class TAutor : public TForm {
  Q_OBJECT

 public:
  explicit TAutor(QWidget* parent = nullptr);

  TImage* TolvoBild = nullptr;  // built at the first showing

 protected:
  void BuildControls() override;
};

extern TAutor* Autor;

}  // namespace varudov

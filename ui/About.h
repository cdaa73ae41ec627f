// The author window: a picture of the author, nothing else.
#pragma once

#include "platform/Form.h"
#include "platform/Image.h"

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

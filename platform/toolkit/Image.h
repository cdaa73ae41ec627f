// A picture control: shows one bitmap at its own size in its top-left corner, opaque or
// transparent; at other scales than 1 scaled by the nearest pixel to whole device pixels
// (TScaledPicture), so that it stays crisp. Its tooltip stays up for 2.5 seconds, as
// Windows hints do.
#pragma once

#include <QString>
#include <QWidget>

#include "platform/pictures/Bitmap.h"
#include "platform/toolkit/ScaledPicture.h"

namespace varudov {

class TImage : public QWidget {
 public:
  explicit TImage(QWidget* parent);

  // Loads the bitmap from a file or an embedded resource (":/...") and takes its size.
  // A missing file raises EFOpenError, a broken one EInvalidGraphic.
  void LoadPicture(const QString& path);
  void SetTransparent(bool transparent);

  const TBitmap& Picture() const { return picture_; }

  // How long a tooltip stays up.
  static constexpr int kHintHidePauseMs = 2500;

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  TBitmap picture_;
  TScaledPicture scaled_;
};

}  // namespace varudov

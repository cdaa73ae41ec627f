// A picture loaded from a Windows bitmap file and drawn with or without transparency. The pixels
// come from our own decoder (BmpDecoder.h says why not Qt's reader: Qt 6.4.2 refuses or
// misdraws legal files a player may put in place of Truhe.bmp or Maulwurf.bmp, such as 2 bits
// per pixel, 16-bit and wide bit fields and short palettes, and loads files cut short).
#pragma once

#include <QByteArray>
#include <QImage>
#include <QPixmap>
#include <QString>

class QIODevice;
class QPainter;

namespace varudov {

class TBitmap {
 public:
  // Loads the file by the name given (a bare name reads from the working directory).
  // A missing or unreadable file: EFOpenError naming the file as given; not a Windows bitmap,
  // or a header that does not match the data: EInvalidGraphic. Zero bytes: an empty picture.
  void LoadFromFile(const QString& fileName);
  // The same checks on bytes in memory.
  void LoadFromData(const QByteArray& bytes);

  // Transparent drawing leaves out every pixel of the bottom-left pixel's colour (white for
  // a picture of one bit per pixel).
  void SetTransparent(bool transparent);
  bool Transparent() const { return transparent_; }

  bool Empty() const { return image_.isNull(); }
  int Width() const { return image_.width(); }
  int Height() const { return image_.height(); }
  const QImage& Image() const { return image_; }

  // Draws at its own size with its top-left corner at (x, y); an empty picture draws nothing.
  void Draw(QPainter& painter, int x, int y) const;

 private:
  void Load(QIODevice& device);
  void UpdatePixmap();

  QImage image_;
  QPixmap pixmap_;  // what Draw paints: the picture, masked when transparent
  bool transparent_ = false;
};

}  // namespace varudov

// libFuzzer target for the picture loading: the bytes go through TBitmap as a file's contents do,
// and the picture is then drawn transparent. A crash, a sanitizer report, an exception other than
// "Bitmap ist ungültig" or a picture with pixels that the reader never wrote is a finding.
#include <QByteArray>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QtEndian>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "platform/Errors.h"
#include "platform/pictures/Bitmap.h"

// Fresh heap memory is filled with 0xbe (AddressSanitizer's default fill byte), up to 256 MB per
// allocation, so that pixels nobody wrote carry that byte.
extern "C" const char* __asan_default_options() {
  return "max_malloc_fill_size=268435456";
}

namespace {

// Pixel data of 2 or 4 bits per pixel decodes to indices below 4 or 16; index 0xbe is fill memory.
void CheckSmallIndices(const QByteArray& bytes, const QImage& image) {
  if (bytes.size() < 30) return;
  const quint32 infoSize = qFromLittleEndian<quint32>(bytes.constData() + 14);
  const quint16 bitCount =
      qFromLittleEndian<quint16>(bytes.constData() + (infoSize == 12 ? 24 : 28));
  if ((bitCount != 2 && bitCount != 4) || image.format() != QImage::Format_Indexed8) return;
  for (int y = 0; y < image.height(); ++y) {
    const uchar* line = image.constScanLine(y);
    for (int x = 0; x < image.width(); ++x) {
      if (line[x] >= 1 << bitCount) {
        std::fprintf(stderr, "pixel %d, %d of a %d-bit picture has index %d\n", x, y, bitCount,
                     line[x]);
        std::abort();
      }
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  // Qt keeps a reference to its argument count, and may take arguments away: it gets its own.
  static int qtArgc = 1;
  static char* qtArgv[] = {(*argv)[0], nullptr};
  (void)argc;
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static QGuiApplication application(qtArgc, qtArgv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes =
      QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  varudov::TBitmap bitmap;
  try {
    bitmap.LoadFromData(bytes);
  } catch (const varudov::EInvalidGraphic&) {
    return 0;
  }
  CheckSmallIndices(bytes, bitmap.Image());
  bitmap.SetTransparent(true);
  QImage canvas(40, 40, QImage::Format_RGB32);
  canvas.fill(Qt::green);
  QPainter painter(&canvas);
  bitmap.Draw(painter, 5, 5);
  return 0;
}

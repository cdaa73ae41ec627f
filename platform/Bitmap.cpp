// Windows bitmaps are checked here before Qt's reader sees them: for pixel data that is cut short,
// or a header that promises more pixels than the file holds, Qt's reader returns a picture of
// uninitialised memory instead of failing.
#include "platform/Bitmap.h"

#include <QBitmap>
#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QtEndian>
#include <algorithm>
#include <array>
#include <cstdlib>

#include "platform/Errors.h"

namespace varudov {
namespace {

constexpr qint64 kMaxSide = 4096;
// A picture of 4096 × 4096 pixels of 32 bits with its headers fits; a larger file is refused
// before it is read.
constexpr qint64 kMaxFileBytes = qint64{80} << 20;

constexpr qsizetype kFileHeaderBytes = 14;
constexpr quint32 kCoreHeaderBytes = 12;  // OS/2: 16-bit sizes, palette entries of 3 bytes
constexpr quint32 kInfoHeaderBytes = 40;
constexpr quint32 kV4HeaderBytes = 108;
constexpr std::array<quint32, 6> kInfoHeaderSizes = {12, 40, 52, 56, 108, 124};

constexpr quint32 kRgb = 0;
constexpr quint32 kRle8 = 1;
constexpr quint32 kRle4 = 2;
constexpr quint32 kBitfields = 3;

// What the headers say; every field is checked before use.
struct BmpHeader {
  qint64 dataOffset = 0;
  quint32 infoSize = 0;
  qint64 width = 0;
  qint64 height = 0;  // negative: the rows are stored top-down
  quint32 planes = 0;
  quint32 bitCount = 0;
  quint32 compression = kRgb;
  quint32 coloursUsed = 0;

  qint64 Rows() const { return std::abs(height); }
  bool RunLength() const { return compression == kRle8 || compression == kRle4; }
};

[[noreturn]] void ThrowInvalid() {
  throw EInvalidGraphic();
}

quint16 U16(const QByteArray& bytes, qsizetype at) {
  return qFromLittleEndian<quint16>(bytes.constData() + at);
}
quint32 U32(const QByteArray& bytes, qsizetype at) {
  return qFromLittleEndian<quint32>(bytes.constData() + at);
}
qint32 S32(const QByteArray& bytes, qsizetype at) {
  return qFromLittleEndian<qint32>(bytes.constData() + at);
}

BmpHeader ReadHeader(const QByteArray& bytes) {
  if (bytes.size() < kFileHeaderBytes + 4 || !bytes.startsWith("BM")) ThrowInvalid();
  BmpHeader header;
  header.dataOffset = U32(bytes, 10);
  header.infoSize = U32(bytes, 14);
  if (std::find(kInfoHeaderSizes.begin(), kInfoHeaderSizes.end(), header.infoSize) ==
          kInfoHeaderSizes.end() ||
      bytes.size() < kFileHeaderBytes + qsizetype{header.infoSize}) {
    ThrowInvalid();
  }
  if (header.infoSize == kCoreHeaderBytes) {
    header.width = U16(bytes, 18);
    header.height = U16(bytes, 20);
    header.planes = U16(bytes, 22);
    header.bitCount = U16(bytes, 24);
  } else {
    header.width = S32(bytes, 18);
    header.height = S32(bytes, 22);
    header.planes = U16(bytes, 26);
    header.bitCount = U16(bytes, 28);
    header.compression = U32(bytes, 30);
    header.coloursUsed = U32(bytes, 46);
  }
  return header;
}

bool CompressionFits(const BmpHeader& header) {
  switch (header.compression) {
    case kRgb:
      return true;
    case kRle8:
      return header.bitCount == 8;
    case kRle4:
      return header.bitCount == 4;
    case kBitfields:
      return header.bitCount == 16 || header.bitCount == 32;
    default:
      return false;
  }
}

// Walks run-length data as Qt's reader does. Refused: a command cut off by the end of the data
// (Qt would paint with a byte it never read), a run or jump that leaves its row or the picture
// (Qt clamps those and so reads the rest of the data differently). Pixels that the data skips
// stay at colour index 0.
void CheckRunLengthData(const uchar* data, qint64 size, qint64 width, qint64 rows, bool fourBit) {
  // Each command of two bytes gives at most 255 pixels.
  if (width * rows > (size + 1) / 2 * 255) ThrowInvalid();
  qint64 at = 0;
  qint64 x = 0;
  qint64 y = 0;
  while (y < rows && at < size) {
    if (size - at < 2) ThrowInvalid();
    const qint64 count = data[at];
    const qint64 code = data[at + 1];
    at += 2;
    if (count > 0) {  // a run of one colour (or two alternating nibbles)
      if (x + count > width) ThrowInvalid();
      x += count;
      continue;
    }
    switch (code) {
      case 0:  // end of the row
        x = 0;
        ++y;
        break;
      case 1:  // end of the picture
        return;
      case 2:  // jump right and up
        if (size - at < 2) ThrowInvalid();
        x += data[at];
        y += data[at + 1];
        at += 2;
        if (x >= width || y >= rows) ThrowInvalid();
        break;
      default: {  // `code` pixels given one by one, padded to a whole number of 16-bit words
        if (x + code > width) ThrowInvalid();
        const qint64 bytes = fourBit ? (code + 1) / 2 : code;
        if (size - at < bytes) ThrowInvalid();
        at += std::min(bytes + bytes % 2, size - at);
        x += code;
      }
    }
  }
}

// Throws unless the headers describe a picture that the file holds in full.
void CheckHeader(const BmpHeader& header, const QByteArray& bytes) {
  if (header.width < 1 || header.width > kMaxSide || header.Rows() < 1 ||
      header.Rows() > kMaxSide || header.planes != 1) {
    ThrowInvalid();
  }
  switch (header.bitCount) {
    case 1:
    case 4:
    case 8:
    case 16:
    case 24:
    case 32:
      break;
    default:
      ThrowInvalid();
  }
  if (!CompressionFits(header)) ThrowInvalid();
  if (header.RunLength() && header.height < 0) ThrowInvalid();  // run-length data is bottom-up

  const bool indexed = header.bitCount <= 8;
  const qint64 maxColours = qint64{1} << header.bitCount;
  if (indexed && header.coloursUsed > maxColours) ThrowInvalid();
  const qint64 paletteEntries = !indexed ? 0 : header.coloursUsed ? header.coloursUsed : maxColours;
  const qint64 entryBytes = header.infoSize == kCoreHeaderBytes ? 3 : 4;
  const qint64 maskBytes =
      header.compression == kBitfields && header.infoSize == kInfoHeaderBytes ? 12 : 0;
  const qint64 headersEnd =
      kFileHeaderBytes + header.infoSize + maskBytes + paletteEntries * entryBytes;
  if (header.dataOffset < headersEnd || header.dataOffset >= bytes.size()) ThrowInvalid();

  const qint64 dataBytes = bytes.size() - header.dataOffset;
  if (header.RunLength()) {
    const auto* data = reinterpret_cast<const uchar*>(bytes.constData()) + header.dataOffset;
    CheckRunLengthData(data, dataBytes, header.width, header.Rows(), header.compression == kRle4);
  } else {
    const qint64 rowBytes = (header.width * header.bitCount + 31) / 32 * 4;
    if (dataBytes < rowBytes * header.Rows()) ThrowInvalid();
  }
}

// Qt's reader knows the info headers of 12, 40, 108 and 124 bytes. Those of 52 and 56 bytes (the
// 40 bytes followed by the colour masks) become the 108-byte form with the same masks.
QByteArray WithV4InfoHeader(const QByteArray& bytes, const BmpHeader& header) {
  const qsizetype infoEnd = kFileHeaderBytes + header.infoSize;
  const quint32 added = kV4HeaderBytes - header.infoSize;
  QByteArray result = bytes.first(infoEnd);
  result.append(QByteArray(added, '\0'));
  result.append(bytes.sliced(infoEnd));
  qToLittleEndian<quint32>(static_cast<quint32>(header.dataOffset) + added, result.data() + 10);
  qToLittleEndian<quint32>(kV4HeaderBytes, result.data() + 14);
  return result;
}

QImage Decode(const QByteArray& bytes, const BmpHeader& header) {
  QBuffer buffer;
  buffer.setData(bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, "bmp");
  const QSize size(static_cast<int>(header.width), static_cast<int>(header.Rows()));
  QImage image;
  if (header.RunLength()) {
    // Qt's reader decodes into an image of the right size and format that it is given, and leaves
    // the pixels that run-length data skips as they were.
    image = QImage(size, QImage::Format_Indexed8);
    image.fill(0);
  }
  if (!reader.read(&image) || image.size() != size) ThrowInvalid();
  // Every index that the pixel data can hold gets a colour, black where the palette is shorter.
  const int indexCount = header.bitCount <= 8 ? 1 << header.bitCount : 0;
  if (image.colorCount() > 0 && image.colorCount() < indexCount) {
    QList<QRgb> colours = image.colorTable();
    colours.resize(indexCount, qRgb(0, 0, 0));
    image.setColorTable(colours);
  }
  return image;
}

}  // namespace

void TBitmap::LoadFromFile(const QString& fileName) {
  // Devices and pipes hold no bitmap; a pipe would not even open until someone writes to it.
  const QFileInfo info(fileName);
  if (info.exists() && !info.isFile() && !info.isDir()) ThrowInvalid();
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly)) throw EFOpenError(fileName.toStdString());
  if (file.size() > kMaxFileBytes) ThrowInvalid();
  const QByteArray bytes = file.readAll();
  if (file.error() != QFileDevice::NoError) throw EFOpenError(fileName.toStdString());
  if (bytes.size() > kMaxFileBytes) ThrowInvalid();  // it grew while being read
  LoadFromData(bytes);
}

void TBitmap::LoadFromData(const QByteArray& bytes) {
  if (bytes.isEmpty()) {
    image_ = QImage();
  } else {
    const BmpHeader header = ReadHeader(bytes);
    CheckHeader(header, bytes);
    const bool knownToQt = header.infoSize != 52 && header.infoSize != 56;
    image_ = Decode(knownToQt ? bytes : WithV4InfoHeader(bytes, header), header);
  }
  UpdatePixmap();
}

void TBitmap::SetTransparent(bool transparent) {
  if (transparent == transparent_) return;
  transparent_ = transparent;
  UpdatePixmap();
}

void TBitmap::Draw(QPainter& painter, int x, int y) const {
  if (pixmap_.isNull()) return;
  painter.drawPixmap(x, y, pixmap_);
}

void TBitmap::UpdatePixmap() {
  if (image_.isNull()) {
    pixmap_ = QPixmap();
    return;
  }
  pixmap_ = QPixmap::fromImage(image_);
  if (!transparent_) return;
  // The bottom-left pixel names the colour left out; a picture of one bit per pixel leaves out
  // white.
  const QRgb leftOut =
      image_.depth() == 1 ? qRgb(255, 255, 255) : image_.pixel(0, image_.height() - 1);
  pixmap_.setMask(QBitmap::fromImage(image_.createMaskFromColor(leftOut, Qt::MaskInColor)));
}

}  // namespace varudov

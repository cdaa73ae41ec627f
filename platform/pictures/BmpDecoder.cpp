#include "platform/pictures/BmpDecoder.h"

#include <QIODevice>
#include <QtEndian>
#include <algorithm>
#include <array>
#include <bit>
#include <cstdlib>
#include <vector>

#include "platform/Errors.h"

namespace varudov {
namespace {

constexpr qint64 kMaxSide = 4096;

constexpr qsizetype kFileHeaderBytes = 14;
constexpr quint32 kCoreHeaderBytes = 12;  // OS/2: 16-bit sizes, palette entries of 3 bytes
constexpr quint32 kInfoHeaderBytes = 40;
constexpr quint32 kAlphaMaskHeaderBytes = 56;  // from this size on the header holds an alpha mask
constexpr std::array<quint32, 6> kInfoHeaderSizes = {12, 40, 52, 56, 108, 124};
// The headers, the masks and the largest palette all lie in the file's first bytes.
constexpr qint64 kHeadBytes = kFileHeaderBytes + 124 + 12 + 256 * 4;
// Pixel rows are read a few at a time, so that the file is never held in memory whole.
constexpr qint64 kChunkBytes = qint64{256} << 10;
// The colour masks follow the 40 bytes of the info header: inside a larger header, or after a
// header of exactly 40 bytes.
constexpr qsizetype kMasksAt = kFileHeaderBytes + kInfoHeaderBytes;

constexpr quint32 kRgb = 0;
constexpr quint32 kRle8 = 1;
constexpr quint32 kRle4 = 2;
constexpr quint32 kBitfields = 3;

constexpr QRgb kBlack = 0xff000000;

[[noreturn]] void ThrowInvalid() {
  throw EInvalidGraphic();
}

quint16 U16(const uchar* at) {
  return qFromLittleEndian<quint16>(at);
}
quint32 U32(const uchar* at) {
  return qFromLittleEndian<quint32>(at);
}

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
  std::array<quint32, 4> masks{};  // red, green, blue, alpha

  qint64 Rows() const { return std::abs(height); }
  bool TopDown() const { return height < 0; }
  bool Indexed() const { return bitCount <= 8; }
  bool RunLength() const { return compression == kRle8 || compression == kRle4; }
  qint64 PaletteEntries() const {
    if (!Indexed()) return 0;
    return coloursUsed ? coloursUsed : qint64{1} << bitCount;
  }
  qint64 PaletteAt() const {
    const qint64 maskBytes = compression == kBitfields && infoSize == kInfoHeaderBytes ? 12 : 0;
    return kFileHeaderBytes + infoSize + maskBytes;
  }
  qint64 PaletteEntryBytes() const { return infoSize == kCoreHeaderBytes ? 3 : 4; }
  qint64 RowBytes() const { return (width * bitCount + 31) / 32 * 4; }
};

// `head`: the file's first kHeadBytes (or all of a shorter file).
BmpHeader ReadHeader(const QByteArray& head) {
  const auto* bytes = reinterpret_cast<const uchar*>(head.constData());
  if (head.size() < kFileHeaderBytes + 4 || !head.startsWith("BM")) ThrowInvalid();
  BmpHeader header;
  header.dataOffset = U32(bytes + 10);
  header.infoSize = U32(bytes + 14);
  if (std::find(kInfoHeaderSizes.begin(), kInfoHeaderSizes.end(), header.infoSize) ==
          kInfoHeaderSizes.end() ||
      head.size() < kFileHeaderBytes + qsizetype{header.infoSize}) {
    ThrowInvalid();
  }
  if (header.infoSize == kCoreHeaderBytes) {
    header.width = U16(bytes + 18);
    header.height = U16(bytes + 20);
    header.planes = U16(bytes + 22);
    header.bitCount = U16(bytes + 24);
  } else {
    header.width = static_cast<qint32>(U32(bytes + 18));
    header.height = static_cast<qint32>(U32(bytes + 22));
    header.planes = U16(bytes + 26);
    header.bitCount = U16(bytes + 28);
    header.compression = U32(bytes + 30);
    header.coloursUsed = U32(bytes + 46);
  }
  if (header.compression == kBitfields) {
    // After a 40-byte header the masks lie outside it: the data offset check makes sure that
    // they lie before the pixels.
    if (head.size() < kMasksAt + 12) ThrowInvalid();
    for (size_t i = 0; i < 3; ++i)
      header.masks[i] = U32(bytes + kMasksAt + 4 * static_cast<qsizetype>(i));
    if (header.infoSize >= kAlphaMaskHeaderBytes) header.masks[3] = U32(bytes + kMasksAt + 12);
  } else if (header.bitCount == 16) {
    header.masks = {0x7c00, 0x03e0, 0x001f, 0};
  } else if (header.bitCount == 32) {
    header.masks = {0x00ff0000, 0x0000ff00, 0x000000ff, 0};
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

// Each mask is one run of bits inside the pixel (or none at all), and no two share a bit.
bool MasksFit(const BmpHeader& header) {
  const quint64 pixelBits = (quint64{1} << header.bitCount) - 1;
  quint32 used = 0;
  for (quint32 mask : header.masks) {
    if (mask == 0) continue;
    const quint32 run = mask >> std::countr_zero(mask);
    if ((run & (run + 1)) != 0 || (mask & ~pixelBits) != 0 || (mask & used) != 0) return false;
    used |= mask;
  }
  return true;
}

// Throws unless the headers describe a picture that the file of `fileBytes` holds in full
// (run-length data is checked while it is decoded).
void CheckHeader(const BmpHeader& header, qint64 fileBytes) {
  if (header.width < 1 || header.width > kMaxSide || header.Rows() < 1 ||
      header.Rows() > kMaxSide || header.planes != 1) {
    ThrowInvalid();
  }
  switch (header.bitCount) {
    case 1:
    case 2:
    case 4:
    case 8:
    case 16:
    case 24:
    case 32:
      break;
    default:
      ThrowInvalid();
  }
  if (!CompressionFits(header) || !MasksFit(header)) ThrowInvalid();
  if (header.RunLength() && header.TopDown()) ThrowInvalid();  // run-length data is bottom-up
  if (header.Indexed() && header.coloursUsed > qint64{1} << header.bitCount) ThrowInvalid();

  const qint64 headersEnd =
      header.PaletteAt() + header.PaletteEntries() * header.PaletteEntryBytes();
  if (header.dataOffset < headersEnd || header.dataOffset >= fileBytes) ThrowInvalid();
  const qint64 dataBytes = fileBytes - header.dataOffset;
  if (!header.RunLength() && dataBytes < header.RowBytes() * header.Rows()) ThrowInvalid();
}

// A colour for every index the pixels can hold, black past the end of a short palette.
QList<QRgb> ColourTable(const BmpHeader& header, const QByteArray& head) {
  QList<QRgb> colours(qsizetype{1} << header.bitCount, kBlack);
  const auto* entry = reinterpret_cast<const uchar*>(head.constData()) + header.PaletteAt();
  for (qint64 i = 0; i < header.PaletteEntries(); ++i, entry += header.PaletteEntryBytes())
    colours[i] = qRgb(entry[2], entry[1], entry[0]);
  return colours;
}

QImage NewImage(const BmpHeader& header, QImage::Format format) {
  QImage image(static_cast<int>(header.width), static_cast<int>(header.Rows()), format);
  if (image.isNull()) ThrowInvalid();  // out of memory
  return image;
}

void ReadExactly(QIODevice& device, char* into, qint64 bytes) {
  if (device.read(into, bytes) != bytes) ThrowInvalid();  // the file shrank while being read
}

// Calls decodeRow(line, rowData) for each stored row, with the picture's line that it fills.
template <typename DecodeRow>
void ForEachRow(QIODevice& device, const BmpHeader& header, QImage& image, DecodeRow decodeRow) {
  if (!device.seek(header.dataOffset)) ThrowInvalid();
  const qint64 rowBytes = header.RowBytes();
  const qint64 rows = header.Rows();
  const qint64 rowsPerChunk = std::max<qint64>(1, kChunkBytes / rowBytes);
  QByteArray chunk;
  for (qint64 row = 0; row < rows; row += rowsPerChunk) {
    const qint64 chunkRows = std::min(rowsPerChunk, rows - row);
    chunk.resize(chunkRows * rowBytes);
    ReadExactly(device, chunk.data(), chunk.size());
    const auto* data = reinterpret_cast<const uchar*>(chunk.constData());
    for (qint64 i = 0; i < chunkRows; ++i, data += rowBytes) {
      const qint64 y = header.TopDown() ? row + i : rows - 1 - row - i;
      decodeRow(image.scanLine(static_cast<int>(y)), data);
    }
  }
}

QImage DecodeIndexed(QIODevice& device, const BmpHeader& header, const QByteArray& head) {
  const int bits = static_cast<int>(header.bitCount);
  QImage image = NewImage(header, bits == 1 ? QImage::Format_Mono : QImage::Format_Indexed8);
  image.setColorTable(ColourTable(header, head));
  const qint64 width = header.width;
  ForEachRow(device, header, image, [&](uchar* line, const uchar* data) {
    if (bits == 1 || bits == 8) {  // Format_Mono keeps the bits in the file's order
      std::copy_n(data, (width * bits + 7) / 8, line);
      return;
    }
    const int perByte = 8 / bits;
    const int lowBits = (1 << bits) - 1;
    for (qint64 x = 0; x < width; ++x) {
      const int shift = 8 - bits - static_cast<int>(x % perByte) * bits;
      line[x] = static_cast<uchar>(data[x / perByte] >> shift & lowBits);
    }
  });
  return image;
}

// One channel of a bit-field pixel as 8 bits. A field of n bits, of any width, is scaled over the
// full range, value · 255 / (2ⁿ − 1), rounded: all ones give 255, and a file written by scaling
// 8-bit values up gives them back. Fields of up to 16 bits look it up in a table; a wider
// field's table would not fit, so it is computed per pixel.
class Channel {
 public:
  explicit Channel(quint32 mask) : shift_(mask ? std::countr_zero(mask) : 0), max_(mask >> shift_) {
    if (max_ > kMaxTabled) return;
    table_.resize(max_ + 1);
    for (quint32 value = 0; value <= max_; ++value) table_[value] = Scale(value);
  }

  int operator()(quint32 pixel) const {
    const quint32 value = (pixel >> shift_) & max_;
    return table_.empty() ? Scale(value) : table_[value];
  }

 private:
  static constexpr quint32 kMaxTabled = 0xffff;

  uchar Scale(quint32 value) const {
    if (max_ == 0) return 0;  // no mask
    return static_cast<uchar>((quint64{value} * 255 + max_ / 2) / max_);
  }

  int shift_;
  quint32 max_;               // the field's largest value after the shift: 2ⁿ − 1
  std::vector<uchar> table_;  // the 8-bit value of each field value; empty for wider fields
};

QImage DecodeTrueColour(QIODevice& device, const BmpHeader& header) {
  const bool alpha = header.masks[3] != 0;
  QImage image = NewImage(header, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
  const qint64 width = header.width;
  if (header.bitCount == 24) {
    ForEachRow(device, header, image, [&](uchar* line, const uchar* data) {
      auto* pixels = reinterpret_cast<QRgb*>(line);
      for (qint64 x = 0; x < width; ++x, data += 3) pixels[x] = qRgb(data[2], data[1], data[0]);
    });
    return image;
  }
  const Channel red(header.masks[0]);
  const Channel green(header.masks[1]);
  const Channel blue(header.masks[2]);
  const Channel opacity(header.masks[3]);
  const bool sixteen = header.bitCount == 16;
  ForEachRow(device, header, image, [&](uchar* line, const uchar* data) {
    auto* pixels = reinterpret_cast<QRgb*>(line);
    for (qint64 x = 0; x < width; ++x) {
      const quint32 pixel = sixteen ? U16(data + 2 * x) : U32(data + 4 * x);
      pixels[x] = qRgba(red(pixel), green(pixel), blue(pixel), alpha ? opacity(pixel) : 255);
    }
  });
  return image;
}

// Run-length data of 8 or 4 bits per pixel, rows bottom-up. Runs and literal pixels may reach
// into the row's padding (some writers encode every row out to its padded width) and are clipped
// at the picture's width; a command cut off by the end of the data, or a run, literal or jump
// that leaves the padded row or the picture's rows, is refused.
QImage DecodeRunLength(QIODevice& device, const BmpHeader& header, const QByteArray& head,
                       qint64 fileBytes) {
  const qint64 size = fileBytes - header.dataOffset;
  const qint64 width = header.width;
  const qint64 rows = header.Rows();
  // Each command of two bytes gives at most 255 pixels.
  if (width * rows > (size + 1) / 2 * 255) ThrowInvalid();
  const bool fourBit = header.compression == kRle4;
  const qint64 paddedWidth = header.RowBytes() * 8 / header.bitCount;

  QByteArray encoded(size, Qt::Uninitialized);
  if (!device.seek(header.dataOffset)) ThrowInvalid();
  ReadExactly(device, encoded.data(), size);
  const auto* data = reinterpret_cast<const uchar*>(encoded.constData());

  QImage image = NewImage(header, QImage::Format_Indexed8);
  image.setColorTable(ColourTable(header, head));
  image.fill(0);
  uchar* const bottomLine = image.scanLine(static_cast<int>(rows - 1));
  const qsizetype stride = image.bytesPerLine();
  auto put = [&](qint64 x, qint64 y, uchar index) {
    if (x < width) bottomLine[x - y * stride] = index;
  };

  qint64 at = 0;
  qint64 x = 0;
  qint64 y = 0;  // from the bottom
  while (y < rows && at < size) {
    if (size - at < 2) ThrowInvalid();
    const qint64 count = data[at];
    const uchar code = data[at + 1];
    at += 2;
    if (count > 0) {  // a run of one colour (or two alternating nibbles)
      if (x + count > paddedWidth) ThrowInvalid();
      for (qint64 i = 0; i < count; ++i) {
        const uchar index = !fourBit ? code : i % 2 ? code & 0x0f : code >> 4;
        put(x + i, y, index);
      }
      x += count;
      continue;
    }
    switch (code) {
      case 0:  // end of the row
        x = 0;
        ++y;
        break;
      case 1:  // end of the picture
        return image;
      case 2:  // jump right and up
        if (size - at < 2) ThrowInvalid();
        x += data[at];
        y += data[at + 1];
        at += 2;
        if (x >= paddedWidth || y >= rows) ThrowInvalid();
        break;
      default: {  // `code` pixels given one by one, padded to a whole number of 16-bit words
        if (x + code > paddedWidth) ThrowInvalid();
        const qint64 bytes = fourBit ? (code + 1) / 2 : code;
        if (size - at < bytes) ThrowInvalid();
        for (qint64 i = 0; i < code; ++i) {
          const uchar byte = data[at + (fourBit ? i / 2 : i)];
          const uchar index = !fourBit ? byte : i % 2 ? byte & 0x0f : byte >> 4;
          put(x + i, y, index);
        }
        at += std::min(bytes + bytes % 2, size - at);
        x += code;
      }
    }
  }
  return image;
}

}  // namespace

QImage DecodeBmp(QIODevice& device) {
  const qint64 fileBytes = device.size();
  const QByteArray head = device.read(std::min(fileBytes, kHeadBytes));
  if (head.size() != std::min(fileBytes, kHeadBytes)) ThrowInvalid();
  const BmpHeader header = ReadHeader(head);
  CheckHeader(header, fileBytes);
  if (header.RunLength()) return DecodeRunLength(device, header, head, fileBytes);
  if (header.Indexed()) return DecodeIndexed(device, header, head);
  return DecodeTrueColour(device, header);
}

}  // namespace varudov

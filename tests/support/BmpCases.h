// Windows bitmap files for the picture tests, built field by field, and the tables of cases made
// of them: good files of every depth, compression, header kind and bit-field layout with the
// pixels they hold, and malformed files that must be refused. tests/support/WriteBmpCases writes
// the same tables as files, the seed corpus of the picture-loading fuzzer.
#pragma once

#include <QByteArray>
#include <QList>
#include <QRgb>
#include <functional>
#include <initializer_list>
#include <optional>
#include <ostream>
#include <vector>

namespace varudov::test {

constexpr quint32 kRgb = 0;
constexpr quint32 kRle8 = 1;
constexpr quint32 kRle4 = 2;
constexpr quint32 kBitfields = 3;

// A bitmap file, field by field, so that a malformed case changes one thing of a good file.
struct BmpFile {
  quint32 infoSize = 40;
  qint32 width = 1;
  qint32 height = 1;
  quint16 bitCount = 24;
  quint32 compression = kRgb;
  QList<QRgb> palette;
  std::optional<quint32> coloursUsed;  // default: the palette's size
  QByteArray masks;                    // bit-field masks: after a 40-byte header, else inside it
  QByteArray pixels;

  QByteArray Bytes() const;
};

// A picture as indices into its palette, rows from the top.
struct Picture {
  int width = 0;
  int height = 0;
  QList<QRgb> palette;
  std::vector<int> indices;

  int Index(int x, int y) const { return indices[static_cast<size_t>(y * width + x)]; }
  QRgb At(int x, int y) const { return palette[Index(x, y)]; }
};

QList<QRgb> SomeColours(int count);
// 11 × 3 pixels (rows padded in every depth) spread over the palette.
Picture IndexedPicture(const QList<QRgb>& palette);
// 11 × 3 pixels of distinct colours; with `fullOrNone` every channel is 0 or 255, which 16-bit
// pixels hold exactly.
Picture TrueColourPicture(bool fullOrNone = false);
BmpFile IndexedFile(const Picture& picture, quint16 bitCount, bool topDown = false);
BmpFile TrueColourFile(const Picture& picture, quint16 bitCount, bool topDown = false);
QByteArray GoodEightBit();
QByteArray GoodTwentyFourBit();

struct GoodFile {
  const char* name;
  std::function<QByteArray()> bytes;
  Picture expected;
};
inline void PrintTo(const GoodFile& good, std::ostream* out) {
  *out << good.name;
}

// Every depth, compression and header kind.
std::vector<GoodFile> GoodFiles();
// 16- and 32-bit pixels in every bit-field layout.
std::vector<GoodFile> BitfieldFiles();

// Bytes that are no usable bitmap: cut short, absurd or contradicting fields, bad bit fields,
// run-length data that leaves the picture.
struct MalformedFile {
  const char* name;
  std::function<QByteArray()> bytes;
};
std::vector<MalformedFile> MalformedFiles();

}  // namespace varudov::test

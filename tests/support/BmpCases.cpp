#include "tests/support/BmpCases.h"

#include <QtEndian>
#include <bit>
#include <utility>

namespace varudov::test {
namespace {

void Put16(QByteArray& bytes, quint16 value) {
  char le[2];
  qToLittleEndian(value, le);
  bytes.append(le, 2);
}
void Put32(QByteArray& bytes, quint32 value) {
  char le[4];
  qToLittleEndian(value, le);
  bytes.append(le, 4);
}
void Patch32(QByteArray& bytes, qsizetype at, quint32 value) {
  qToLittleEndian(value, bytes.data() + at);
}
void Patch16(QByteArray& bytes, qsizetype at, quint16 value) {
  qToLittleEndian(value, bytes.data() + at);
}

// Where the fields lie in a file with a 40-byte header.
constexpr qsizetype kDataOffsetAt = 10;
constexpr qsizetype kWidthAt = 18;
constexpr qsizetype kHeightAt = 22;
constexpr qsizetype kPlanesAt = 26;
constexpr qsizetype kBitCountAt = 28;
constexpr qsizetype kCompressionAt = 30;

}  // namespace

QByteArray BmpFile::Bytes() const {
  QByteArray info;
  if (infoSize == 12) {
    Put32(info, 12);
    Put16(info, static_cast<quint16>(width));
    Put16(info, static_cast<quint16>(height));
    Put16(info, 1);
    Put16(info, bitCount);
  } else {
    Put32(info, infoSize);
    Put32(info, static_cast<quint32>(width));
    Put32(info, static_cast<quint32>(height));
    Put16(info, 1);
    Put16(info, bitCount);
    Put32(info, compression);
    Put32(info, static_cast<quint32>(pixels.size()));
    Put32(info, 2835);
    Put32(info, 2835);
    Put32(info, coloursUsed.value_or(static_cast<quint32>(palette.size())));
    Put32(info, 0);
    info.append(masks);
    if (info.size() < qsizetype{infoSize}) info.append(QByteArray(infoSize - info.size(), '\0'));
  }
  for (QRgb colour : palette) {
    info.append(static_cast<char>(qBlue(colour)));
    info.append(static_cast<char>(qGreen(colour)));
    info.append(static_cast<char>(qRed(colour)));
    if (infoSize != 12) info.append('\0');
  }
  QByteArray file("BM");
  const auto offset = static_cast<quint32>(14 + info.size());
  Put32(file, offset + static_cast<quint32>(pixels.size()));
  Put32(file, 0);
  Put32(file, offset);
  return file + info + pixels;
}

QList<QRgb> SomeColours(int count) {
  QList<QRgb> colours;
  for (int i = 0; i < count; ++i)
    colours.append(qRgb((i * 37) % 256, (i * 91 + 17) % 256, (i * 53 + 100) % 256));
  return colours;
}

Picture IndexedPicture(const QList<QRgb>& palette) {
  Picture picture{11, 3, palette, {}};
  const int n = static_cast<int>(palette.size());
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) picture.indices.push_back((x * 29 + y * 97) % n);
  }
  return picture;
}

Picture TrueColourPicture(bool fullOrNone) {
  Picture picture{11, 3, {}, {}};
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      picture.indices.push_back(static_cast<int>(picture.palette.size()));
      if (fullOrNone) {
        const int bits = (x + 3 * y) % 8;
        picture.palette.append(qRgb(bits & 1 ? 255 : 0, bits & 2 ? 255 : 0, bits & 4 ? 255 : 0));
      } else {
        picture.palette.append(qRgb(20 * x + 3, 80 * y + 7, 250 - 9 * x - 31 * y));
      }
    }
  }
  return picture;
}

namespace {

// Rows in file order (bottom-up unless `topDown`), each padded to whole 32-bit words.
QByteArray Rows(const Picture& picture, int bitCount, bool topDown = false, bool rgb565 = false) {
  QByteArray data;
  for (int row = 0; row < picture.height; ++row) {
    const int y = topDown ? row : picture.height - 1 - row;
    QByteArray line;
    int bitsUsed = 0;
    for (int x = 0; x < picture.width; ++x) {
      const QRgb colour = picture.At(x, y);
      if (bitCount <= 8) {
        if (bitsUsed % 8 == 0) line.append('\0');
        const int shift = 8 - bitCount - bitsUsed % 8;
        line.back() = static_cast<char>(line.back() | (picture.Index(x, y) << shift));
        bitsUsed += bitCount;
      } else if (bitCount == 16) {
        const auto value =
            rgb565 ? static_cast<quint16>((qRed(colour) >> 3) << 11 | (qGreen(colour) >> 2) << 5 |
                                          qBlue(colour) >> 3)
                   : static_cast<quint16>((qRed(colour) >> 3) << 10 | (qGreen(colour) >> 3) << 5 |
                                          qBlue(colour) >> 3);
        Put16(line, value);
      } else {
        line.append(static_cast<char>(qBlue(colour)));
        line.append(static_cast<char>(qGreen(colour)));
        line.append(static_cast<char>(qRed(colour)));
        if (bitCount == 32) line.append('\0');
      }
    }
    while (line.size() % 4 != 0) line.append('\0');
    data.append(line);
  }
  return data;
}

QByteArray Masks(std::initializer_list<quint32> masks) {
  QByteArray bytes;
  for (quint32 mask : masks) Put32(bytes, mask);
  return bytes;
}

// One row of 16- or 32-bit pixels given as raw values, with bit fields: after a header of 40
// bytes, inside a larger one.
BmpFile BitfieldFile(quint16 bitCount, quint32 infoSize, std::initializer_list<quint32> masks,
                     const std::vector<quint32>& pixels) {
  BmpFile file;
  file.infoSize = infoSize;
  file.width = static_cast<qint32>(pixels.size());
  file.bitCount = bitCount;
  file.compression = kBitfields;
  file.masks = Masks(masks);
  for (quint32 pixel : pixels) {
    if (bitCount == 16) {
      Put16(file.pixels, static_cast<quint16>(pixel));
    } else {
      Put32(file.pixels, pixel);
    }
  }
  while (file.pixels.size() % 4 != 0) file.pixels.append('\0');
  return file;
}

// The expected row of a BitfieldFile: one colour per pixel, as 0xAARRGGBB.
Picture PixelRow(const QList<QRgb>& colours) {
  Picture picture{static_cast<int>(colours.size()), 1, colours, {}};
  for (int i = 0; i < picture.width; ++i) picture.indices.push_back(i);
  return picture;
}

}  // namespace

BmpFile IndexedFile(const Picture& picture, quint16 bitCount, bool topDown) {
  BmpFile file;
  file.width = picture.width;
  file.height = topDown ? -picture.height : picture.height;
  file.bitCount = bitCount;
  file.palette = picture.palette;
  file.pixels = Rows(picture, bitCount, topDown);
  return file;
}

BmpFile TrueColourFile(const Picture& picture, quint16 bitCount, bool topDown) {
  BmpFile file;
  file.width = picture.width;
  file.height = topDown ? -picture.height : picture.height;
  file.bitCount = bitCount;
  file.pixels = Rows(picture, bitCount, topDown);
  return file;
}

namespace {

QByteArray Bytes(std::initializer_list<int> values) {
  QByteArray bytes;
  for (int value : values) bytes.append(static_cast<char>(value));
  return bytes;
}

// 5 × 3 pixels for the run-length cases:  top    1 1 1 1 1
//                                                2 3 4 2 3
//                                         bottom 0 0 5 5 5
Picture RunLengthPicture() {
  return Picture{5, 3, SomeColours(6), {1, 1, 1, 1, 1, 2, 3, 4, 2, 3, 0, 0, 5, 5, 5}};
}

BmpFile RunLengthFile(quint16 bitCount, quint32 compression, QByteArray data) {
  BmpFile file;
  file.width = 5;
  file.height = 3;
  file.bitCount = bitCount;
  file.compression = compression;
  file.palette = RunLengthPicture().palette;
  file.pixels = std::move(data);
  return file;
}

// Bottom row: a run of two, a run of three, end of row; middle row: five pixels one by one
// (padded to a whole word), end of row; top row: a run of five, end of picture.
QByteArray Rle8Data() {
  return Bytes({2, 0, 3, 5, 0, 0, 0, 5, 2, 3, 4, 2, 3, 0, 0, 0, 5, 1, 0, 1});
}
QByteArray Rle4Data() {
  return Bytes({2, 0x00, 3, 0x55, 0, 0, 0, 5, 0x23, 0x42, 0x30, 0, 0, 0, 5, 0x11, 0, 1});
}

}  // namespace

namespace {

// 16-bit pixels of 5-6-5 bits with their bit fields.
BmpFile Rgb565File(const Picture& picture, bool topDown = false) {
  BmpFile file = TrueColourFile(picture, 16, topDown);
  file.compression = kBitfields;
  file.masks = Masks({0xf800, 0x07e0, 0x001f});
  file.pixels = Rows(picture, 16, topDown, true);
  return file;
}

BmpFile WithInfoHeader(BmpFile file, quint32 infoSize) {
  file.infoSize = infoSize;
  return file;
}

}  // namespace

std::vector<GoodFile> GoodFiles() {
  const Picture mono = IndexedPicture({qRgb(0, 0, 0), qRgb(255, 255, 255)});
  const Picture four = IndexedPicture(SomeColours(4));
  const Picture twoAndBlack = IndexedPicture(SomeColours(2) + QList<QRgb>(2, qRgb(0, 0, 0)));
  const Picture sixteen = IndexedPicture(SomeColours(16));
  const Picture full256 = IndexedPicture(SomeColours(256));
  const Picture three = IndexedPicture(SomeColours(3));
  const Picture threeAndBlack = IndexedPicture(SomeColours(3) + QList<QRgb>(5, qRgb(0, 0, 0)));
  const Picture trueColour = TrueColourPicture();
  const Picture primaries = TrueColourPicture(true);
  return {
      {"OneBit", [=] { return IndexedFile(mono, 1).Bytes(); }, mono},
      {"OneBitRedAndBlue",
       [=] {
         return IndexedFile(IndexedPicture({qRgb(255, 0, 0), qRgb(0, 0, 255)}), 1).Bytes();
       },
       IndexedPicture({qRgb(255, 0, 0), qRgb(0, 0, 255)})},
      {"TwoBit", [=] { return IndexedFile(four, 2).Bytes(); }, four},
      {"TwoBitShortPalette",
       [=] {
         BmpFile file = IndexedFile(twoAndBlack, 2);
         file.palette = twoAndBlack.palette.first(2);
         return file.Bytes();
       },
       twoAndBlack},
      {"FourBit", [=] { return IndexedFile(sixteen, 4).Bytes(); }, sixteen},
      {"EightBit", [=] { return IndexedFile(full256, 8).Bytes(); }, full256},
      {"EightBitShortPalette", [=] { return IndexedFile(three, 8).Bytes(); }, three},
      // Indices past the end of the palette show black.
      {"EightBitIndicesPastThePalette",
       [=] {
         BmpFile file = IndexedFile(threeAndBlack, 8);
         file.palette = three.palette;
         return file.Bytes();
       },
       threeAndBlack},
      {"SixteenBit", [=] { return TrueColourFile(primaries, 16).Bytes(); }, primaries},
      {"SixteenBit565Bitfields", [=] { return Rgb565File(primaries).Bytes(); }, primaries},
      {"TwentyFourBit", [=] { return TrueColourFile(trueColour, 24).Bytes(); }, trueColour},
      {"ThirtyTwoBit", [=] { return TrueColourFile(trueColour, 32).Bytes(); }, trueColour},
      {"ThirtyTwoBitBitfields",
       [=] {
         BmpFile file = TrueColourFile(trueColour, 32);
         file.compression = kBitfields;
         file.masks = Masks({0x00ff0000, 0x0000ff00, 0x000000ff});
         return file.Bytes();
       },
       trueColour},
      {"Header52Bytes565", [=] { return WithInfoHeader(Rgb565File(primaries), 52).Bytes(); },
       primaries},
      {"Header56BytesEightBit", [=] { return WithInfoHeader(IndexedFile(three, 8), 56).Bytes(); },
       three},
      {"Header108BytesEightBit",
       [=] { return WithInfoHeader(IndexedFile(full256, 8), 108).Bytes(); }, full256},
      {"Header124BytesTwentyFourBit",
       [=] { return WithInfoHeader(TrueColourFile(trueColour, 24), 124).Bytes(); }, trueColour},
      {"Os2HeaderEightBit", [=] { return WithInfoHeader(IndexedFile(full256, 8), 12).Bytes(); },
       full256},
      {"TopDownFourBit", [=] { return IndexedFile(sixteen, 4, true).Bytes(); }, sixteen},
      {"TopDownTwentyFourBit", [=] { return TrueColourFile(trueColour, 24, true).Bytes(); },
       trueColour},
      {"Rle8", [] { return RunLengthFile(8, kRle8, Rle8Data()).Bytes(); }, RunLengthPicture()},
      {"Rle4", [] { return RunLengthFile(4, kRle4, Rle4Data()).Bytes(); }, RunLengthPicture()},
      // Bottom row: a run of two, end of row (three pixels skipped); a jump three to the right;
      // one pixel; end of picture. Skipped pixels take colour 0.
      {"Rle8SkippedPixels",
       [] {
         return RunLengthFile(8, kRle8, Bytes({2, 4, 0, 0, 0, 2, 3, 0, 1, 5, 0, 1})).Bytes();
       },
       Picture{5, 3, SomeColours(6), {0, 0, 0, 0, 0, 0, 0, 0, 5, 0, 4, 4, 0, 0, 0}}},
      {"Rle4SkippedPixels",
       [] {
         return RunLengthFile(4, kRle4, Bytes({2, 0x44, 0, 0, 0, 2, 3, 0, 1, 0x55, 0, 1})).Bytes();
       },
       Picture{5, 3, SomeColours(6), {0, 0, 0, 0, 0, 0, 0, 0, 5, 0, 4, 4, 0, 0, 0}}},
      // Every row encoded out to its padded width of 8 pixels, as some writers do: what passes
      // the width is cut off. Bottom row: a run of two, a run of six; middle row: eight pixels
      // one by one; top row: a run of five, a run of three, end of picture.
      {"Rle8RowsEncodedToTheirPaddedWidth",
       [] {
         return RunLengthFile(8, kRle8, Bytes({2, 0, 6, 5, 0, 0, 0, 8, 2, 3, 4, 2,
                                               3, 9, 9, 9, 0, 0, 5, 1, 3, 7, 0, 1}))
             .Bytes();
       },
       RunLengthPicture()},
      {"Rle4RowsEncodedToTheirPaddedWidth",
       [] {
         return RunLengthFile(4, kRle4, Bytes({2,    0x00, 6, 0x55, 0, 0,    0, 8,    0x23, 0x42,
                                               0x3f, 0xff, 0, 0,    5, 0x11, 3, 0xee, 0,    1}))
             .Bytes();
       },
       RunLengthPicture()},
      // Three pixels wide, rows padded to 8: five pixels of each run fall past the width.
      {"Rle4NarrowRowsEncodedToTheirPaddedWidth",
       [] {
         BmpFile file = RunLengthFile(4, kRle4, Bytes({8, 0x33, 0, 0, 8, 0x12, 0, 1}));
         file.width = 3;
         file.height = 2;
         return file.Bytes();
       },
       Picture{3, 2, SomeColours(6), {1, 2, 1, 3, 3, 3}}},
  };
}

namespace {

// A red field of one width alone in its pixel: field values and the 8-bit red each gives,
// value · 255 / (2ⁿ − 1) rounded. Past 8 bits most values are ones whose top 8 bits would be one
// off (at 9 bits no value is); all ones give 255 also at 32 bits.
struct RedField {
  const char* name;
  quint16 bitCount;
  quint32 mask;
  std::vector<std::pair<quint32, int>> reds;
};

std::vector<RedField> RedFields() {
  return {
      {"SixteenBitRedOfOneBit", 16, 0x8000, {{0, 0}, {1, 255}}},
      {"SixteenBitRedOfThreeBits", 16, 0x0007, {{3, 109}, {4, 146}, {5, 182}}},
      {"SixteenBitRedOfFiveBits", 16, 0x7c00, {{1, 8}, {15, 123}, {16, 132}}},
      {"SixteenBitRedOfSixBits", 16, 0x07e0, {{1, 4}, {32, 130}, {62, 251}}},
      {"ThirtyTwoBitRedOfNineBits", 32, 0x0003fe00, {{101, 50}, {256, 128}, {511, 255}}},
      {"ThirtyTwoBitRedOfTenBits",
       32,
       0x3ff00000,
       {{3, 1}, {99, 25}, {792, 197}, {1020, 254}, {1023, 255}}},
      {"ThirtyTwoBitRedOfElevenBits", 32, 0xffe00000, {{7, 1}, {1024, 128}, {2040, 254}}},
      {"SixteenBitRedOfTwelveBits", 16, 0xfff0, {{9, 1}, {0x800, 128}, {0xff4, 254}, {0xfff, 255}}},
      {"SixteenBitRedOfAllBits",
       16,
       0xffff,
       {{129, 1}, {0x8000, 128}, {0xff7c, 254}, {0xffff, 255}}},
      {"ThirtyTwoBitRedOfAllBits",
       32,
       0xffffffff,
       {{0x00ffffff, 1},
        {0x7fffffff, 127},
        {0x80000000, 128},
        {0xff000000, 254},
        {0xffffffff, 255}}},
  };
}

GoodFile RedFieldFile(const RedField& field) {
  std::vector<quint32> pixels;
  QList<QRgb> colours;
  for (const auto& [value, red] : field.reds) {
    pixels.push_back(value << std::countr_zero(field.mask));
    colours.append(qRgb(red, 0, 0));
  }
  return {field.name,
          [=] {
            return BitfieldFile(field.bitCount, 40, {field.mask, 0, 0}, pixels).Bytes();
          },
          PixelRow(colours)};
}

}  // namespace

// 16- and 32-bit pixels in every layout, and red fields of every width: a channel of any width is
// scaled to 8 bits over its full range (all ones give 255) and rounded.
std::vector<GoodFile> BitfieldFiles() {
  const quint32 mid555 = 16 << 10 | 8 << 5 | 1;
  const quint32 mid565 = 16 << 11 | 32 << 5 | 1;
  const QRgb white = 0xffffffff;
  const QRgb black = 0xff000000;
  const QRgb mid = 0xff844208;          // 16, 8, 1 of 31
  const QRgb midGreen6 = 0xff848208;    // green 32 of 63
  const QRgb transparent = 0x00000000;  // alpha 0
  const auto rgb = [](quint16 bitCount, quint32 infoSize, std::initializer_list<quint32> pixels) {
    BmpFile file = BitfieldFile(bitCount, infoSize, {}, pixels);
    file.compression = kRgb;
    return file;
  };
  std::vector<GoodFile> files = {
      {"SixteenBitRgb",
       [=] {
         return rgb(16, 40, {0x7fff, mid555, 0}).Bytes();
       },
       PixelRow({white, mid, black})},
      {"SixteenBitRgbOs2Header",
       [=] {
         return rgb(16, 12, {0x7fff, mid555, 0}).Bytes();
       },
       PixelRow({white, mid, black})},
      {"SixteenBitRgbWithAPalette",
       [=] {
         BmpFile file = rgb(16, 40, {0x7fff, mid555, 0});
         file.palette = SomeColours(4);
         return file.Bytes();
       },
       PixelRow({white, mid, black})},
      {"SixteenBitRgbMasksInTheHeaderUnused",
       [=] {
         BmpFile file = rgb(16, 108, {0x7fff, mid555, 0});
         file.masks = Masks({0xf800, 0x07e0, 0x001f, 0});
         return file.Bytes();
       },
       PixelRow({white, mid, black})},
      {"SixteenBit555Bitfields",
       [=] {
         return BitfieldFile(16, 40, {0x7c00, 0x03e0, 0x001f}, {0x7fff, mid555, 0}).Bytes();
       },
       PixelRow({white, mid, black})},
      {"SixteenBit565Bitfields",
       [=] {
         return BitfieldFile(16, 40, {0xf800, 0x07e0, 0x001f}, {0xffff, mid565, 0}).Bytes();
       },
       PixelRow({white, midGreen6, black})},
      {"SixteenBit565Header52",
       [=] {
         return BitfieldFile(16, 52, {0xf800, 0x07e0, 0x001f}, {0xffff, mid565, 0}).Bytes();
       },
       PixelRow({white, midGreen6, black})},
      {"SixteenBit555Header56NoAlpha",
       [=] {
         return BitfieldFile(16, 56, {0x7c00, 0x03e0, 0x001f, 0}, {0x7fff, mid555, 0}).Bytes();
       },
       PixelRow({white, mid, black})},
      {"SixteenBit565Header108",
       [=] {
         return BitfieldFile(16, 108, {0xf800, 0x07e0, 0x001f, 0}, {0xffff, mid565, 0}).Bytes();
       },
       PixelRow({white, midGreen6, black})},
      {"SixteenBit555Header124",
       [=] {
         return BitfieldFile(16, 124, {0x7c00, 0x03e0, 0x001f, 0}, {0x7fff, mid555, 0}).Bytes();
       },
       PixelRow({white, mid, black})},
      {"SixteenBit4444Alpha",
       [] {
         return BitfieldFile(16, 108, {0x0f00, 0x00f0, 0x000f, 0xf000}, {0xffff, 0x8421, 0})
             .Bytes();
       },
       PixelRow({white, 0x88442211, transparent})},
      {"SixteenBit1555Alpha",
       [=] {
         return BitfieldFile(16, 56, {0x7c00, 0x03e0, 0x001f, 0x8000},
                             {0xffff, 0x7fff, 0x8000 | mid555})
             .Bytes();
       },
       PixelRow({white, 0x00ffffff, mid})},
      {"ThirtyTwoBit8888AlphaHeader124",
       [] {
         return BitfieldFile(32, 124, {0x00ff0000, 0x0000ff00, 0x000000ff, 0xff000000},
                             {0xffffffff, 0x80402010, 0})
             .Bytes();
       },
       PixelRow({white, 0x80402010, transparent})},
      {"ThirtyTwoBit2101010Alpha",
       [] {
         return BitfieldFile(32, 108, {0x3ff00000, 0x000ffc00, 0x000003ff, 0xc0000000},
                             {0xffffffff, 1u << 30 | 512 << 20 | 256 << 10 | 1, 0})
             .Bytes();
       },
       PixelRow({white, 0x55804000, transparent})},
      {"ThirtyTwoBit111110",
       [] {
         return BitfieldFile(32, 40, {0xffe00000, 0x001ffc00, 0x000003ff},
                             {0xffffffff, 1024u << 21 | 1 << 10 | 512, 0})
             .Bytes();
       },
       PixelRow({white, 0xff800080, black})},
      // Where the top 8 bits would differ by one: red 2040 of 2047 (254.1), green 7 and 15 of
      // 2047 (0.9 and 1.9), blue 1020 and 3 of 1023 (254.3 and 0.7).
      {"ThirtyTwoBit111110RoundsWideFields",
       [] {
         return BitfieldFile(32, 40, {0xffe00000, 0x001ffc00, 0x000003ff},
                             {2040u << 21 | 7u << 10 | 1020, 1687u << 21 | 15u << 10 | 3})
             .Bytes();
       },
       PixelRow({0xfffe01fe, 0xffd20201})},
      // Contiguous masks of odd widths in odd places.
      {"SixteenBit3103",
       [] {
         return BitfieldFile(16, 40, {0xe000, 0x1ff8, 0x0007}, {0xffff, 3 << 13 | 300 << 3 | 5, 0})
             .Bytes();
       },
       PixelRow({white, 0xff6d4bb6, black})},
      {"SixteenBit1924Alpha",
       [] {
         return BitfieldFile(16, 56, {0x8000, 0x7fc0, 0x0030, 0x000f},
                             {0xffff, 1 << 15 | 100 << 6 | 2 << 4 | 5, 0})
             .Bytes();
       },
       PixelRow({white, 0x55ff32aa, transparent})},
      {"ThirtyTwoBit7187AlphaBelowTheTopByte",
       [] {
         return BitfieldFile(32, 108, {0x0000007f, 0x00000080, 0x0000ff00, 0x007f0000},
                             {0x007fffff, 0x40 << 16 | 200 << 8 | 1 << 7 | 0x21, 0xff000000})
             .Bytes();
       },
       PixelRow({white, 0x8142ffc8, transparent})},
      {"TopDownSixteenBit565", [] { return Rgb565File(TrueColourPicture(true), true).Bytes(); },
       TrueColourPicture(true)},
  };
  for (const RedField& field : RedFields()) files.push_back(RedFieldFile(field));
  return files;
}

QByteArray GoodEightBit() {
  return IndexedFile(IndexedPicture(SomeColours(3)), 8).Bytes();
}
QByteArray GoodTwentyFourBit() {
  return TrueColourFile(TrueColourPicture(), 24).Bytes();
}

namespace {

std::function<QByteArray()> Patched(QByteArray (*good)(), std::function<void(QByteArray&)> patch) {
  return [=] {
    QByteArray bytes = good();
    patch(bytes);
    return bytes;
  };
}

std::function<QByteArray()> RunLength(quint16 bitCount, quint32 compression, QByteArray data,
                                      qint32 height = 3) {
  return [=] {
    BmpFile file = RunLengthFile(bitCount, compression, data);
    file.height = height;
    return file.Bytes();
  };
}

}  // namespace

std::vector<MalformedFile> MalformedFiles() {
  return {
      {"Text", [] { return QByteArray("Hallo Maulwurf\n"); }},
      {"CutFileHeader", Patched(GoodEightBit, [](QByteArray& b) { b.truncate(10); })},
      {"CutInfoHeader", Patched(GoodEightBit, [](QByteArray& b) { b.truncate(30); })},
      {"CutPalette", Patched(GoodEightBit, [](QByteArray& b) { b.truncate(14 + 40 + 5); })},
      {"PixelsCutShort", Patched(GoodTwentyFourBit, [](QByteArray& b) { b.chop(3); })},
      {"OneBitPixelsCutShort",
       [] {
         QByteArray bytes = IndexedFile(IndexedPicture({0xff000000, 0xffffffff}), 1).Bytes();
         bytes.chop(4);
         return bytes;
       }},
      {"MorePixelsPromisedThanHeld", Patched(GoodEightBit,
                                             [](QByteArray& b) {
                                               Patch32(b, kWidthAt, 1000);
                                               Patch32(b, kHeightAt, 1000);
                                             })},
      {"AbsurdWidth", Patched(GoodEightBit, [](QByteArray& b) { Patch32(b, kWidthAt, 100000); })},
      {"AbsurdHeight",
       Patched(GoodEightBit, [](QByteArray& b) { Patch32(b, kHeightAt, 0x7fffffff); })},
      {"MostNegativeHeight",
       Patched(GoodEightBit, [](QByteArray& b) { Patch32(b, kHeightAt, 0x80000000); })},
      {"NegativeWidth",
       Patched(GoodEightBit,
               [](QByteArray& b) { Patch32(b, kWidthAt, static_cast<quint32>(-11)); })},
      {"ZeroWidth", Patched(GoodEightBit, [](QByteArray& b) { Patch32(b, kWidthAt, 0); })},
      {"ZeroHeight", Patched(GoodEightBit, [](QByteArray& b) { Patch32(b, kHeightAt, 0); })},
      {"ZeroBitDepth", Patched(GoodEightBit, [](QByteArray& b) { Patch16(b, kBitCountAt, 0); })},
      {"ThreeBitDepth", Patched(GoodEightBit, [](QByteArray& b) { Patch16(b, kBitCountAt, 3); })},
      {"TwoPlanes", Patched(GoodEightBit, [](QByteArray& b) { Patch16(b, kPlanesAt, 2); })},
      {"UnknownInfoHeaderSize", Patched(GoodEightBit, [](QByteArray& b) { Patch32(b, 14, 64); })},
      {"PaletteLargerThanDepthAllows",
       [] {
         BmpFile file = IndexedFile(IndexedPicture(SomeColours(16)), 4);
         file.palette = SomeColours(17);
         return file.Bytes();
       }},
      {"DataOffsetPastEnd",
       Patched(GoodEightBit, [](QByteArray& b) { Patch32(b, kDataOffsetAt, 1u << 20); })},
      {"DataOffsetInsidePalette",
       Patched(GoodEightBit, [](QByteArray& b) { Patch32(b, kDataOffsetAt, 14 + 40 + 4); })},
      {"UnknownCompression",
       Patched(GoodTwentyFourBit, [](QByteArray& b) { Patch32(b, kCompressionAt, 7); })},
      {"RunLengthOnTwentyFourBits",
       Patched(GoodTwentyFourBit, [](QByteArray& b) { Patch32(b, kCompressionAt, kRle8); })},
      {"BitfieldsOnEightBits",
       Patched(GoodEightBit, [](QByteArray& b) { Patch32(b, kCompressionAt, kBitfields); })},
      {"Rle4OnEightBits", RunLength(8, kRle4, Rle8Data())},
      // Bit fields with a gap, or sharing bits, or reaching past the pixel's bits.
      {"BitfieldMaskWithAGap",
       [] {
         return BitfieldFile(16, 40, {0xf00f, 0x07e0, 0x0010}, {0xffff}).Bytes();
       }},
      {"BitfieldMasksOverlap",
       [] {
         return BitfieldFile(16, 40, {0xf800, 0x0fe0, 0x001f}, {0xffff}).Bytes();
       }},
      {"AlphaMaskOverlapsBlue",
       [] {
         return BitfieldFile(32, 108, {0xff0000, 0xff00, 0xff, 0xff000080}, {0xffffffff}).Bytes();
       }},
      {"BitfieldMaskPastSixteenBits",
       [] {
         return BitfieldFile(16, 40, {0x1f0000, 0x07e0, 0x001f}, {0xffff}).Bytes();
       }},
      {"RleTopDown", RunLength(8, kRle8, Rle8Data(), -3)},
      // Five pixels wide: the rows are padded to 8 pixels.
      {"RleRunLeavesItsPaddedRow", RunLength(8, kRle8, Bytes({9, 1, 0, 1}))},
      {"RleRunsLeaveThePaddedRowTogether", RunLength(8, kRle8, Bytes({5, 1, 4, 1, 0, 1}))},
      {"RleSinglePixelsLeaveThePaddedRow",
       RunLength(4, kRle4, Bytes({0, 9, 0x12, 0x34, 0x51, 0x23, 0x40, 0, 0, 1}))},
      {"RleJumpPastThePaddedRow", RunLength(8, kRle8, Bytes({0, 2, 8, 0, 0, 1}))},
      {"RleJumpLeavesThePicture", RunLength(8, kRle8, Bytes({0, 2, 1, 3, 0, 1}))},
      {"RleCutInsideARun", RunLength(8, kRle8, Bytes({2, 1, 3}))},
      {"RleCutInsideAJump", RunLength(8, kRle8, Bytes({0, 2, 1}))},
      {"RleCutInsideSinglePixels", RunLength(4, kRle4, Bytes({0, 5, 0x12}))},
      {"RleMorePixelsThanTheDataCanGive",
       [] {
         BmpFile file = RunLengthFile(8, kRle8, Bytes({0, 1}));
         file.width = 4000;
         file.height = 4000;
         return file.Bytes();
       }},
  };
}

}  // namespace varudov::test

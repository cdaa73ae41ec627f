// Our own decoder of Windows bitmap files. The game reads Truhe.bmp and Maulwurf.bmp from the
// working directory, where players may put pictures of their own. Qt's reader (QImageReader
// "bmp", Qt 6.4.2) reads the game's own files (24 bits, or 8 bits with a palette; 40-byte header)
// exactly as we do, but of other legal files it
//   - refuses 2 bits per pixel and headers of 52 and 56 bytes (GoodBitmapTest Bitmap/TwoBit,
//     Bitmap/Header56BytesEightBit) and a mask of all 32 bits (Bitfields/ThirtyTwoBitRedOfAllBits);
//   - widens 5- and 6-bit channels by shifting: all ones give 248 (Bitfields/SixteenBitRgb);
//   - loses channels wider than 8 bits: 11-11-10 comes out black (Bitfields/ThirtyTwoBit111110);
//   - shows indices past a short palette and pixels that run-length data skips as transparent
//     (Bitmap/EightBitIndicesPastThePalette, Bitmap/Rle8SkippedPixels);
// and it loads files that must give "Bitmap ist ungültig": pixels cut short, a data offset past
// the end, masks with gaps or overlaps, run-length data that leaves the picture (BadBitmapTest
// Bitmap/PixelsCutShort, Bitmap/BitfieldMasksOverlap, Bitmap/RleJumpLeavesThePicture).
// To re-check after a Qt update: write the cases as files (build-fuzz/write_bmp_cases FOLDER,
// which fuzz/run-fuzz builds) and read each with QImageReader(path, "bmp").
#pragma once

#include <QImage>

class QIODevice;

namespace varudov {

// The picture held by a Windows bitmap file of at least one byte, read from the device (a file or
// a buffer, at its start), the pixel data a few rows at a time:
//   1 bit per pixel                        Format_Mono
//   2, 4, 8 bits and run-length data        Format_Indexed8
//   16, 24, 32 bits                         Format_RGB32, or Format_ARGB32 for bit fields with
//                                           an alpha mask
// Palettes get a colour for every index the pixels can hold (black past a short palette); pixels
// that run-length data skips take index 0. A bit-field channel of any width is scaled to 8 bits
// over its full range (all ones: 255), with rounding.
// Throws EInvalidGraphic when the file is not a Windows bitmap, the headers promise more than
// the file holds, run-length data leaves the picture's rows, or bit fields are not contiguous
// or overlap.
QImage DecodeBmp(QIODevice& device);

}  // namespace varudov

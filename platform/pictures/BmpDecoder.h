// Our own decoder of Windows bitmap files, so that what a picture shows does not depend on the
// toolkit's reader: every header kind and pixel layout is checked against the file and decoded
// exactly.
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
// that run-length data skips take index 0. Each bit-field channel is widened to 8 bits over the
// full range (all ones: 255), with rounding.
// Throws EInvalidGraphic when the file is not a Windows bitmap, the headers promise more than
// the file holds, run-length data leaves the picture's rows, or bit fields are not contiguous
// or overlap.
QImage DecodeBmp(QIODevice& device);

}  // namespace varudov

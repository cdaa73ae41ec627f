// Errors that our layer over Qt raises, with the texts the player reads in the error box.
#pragma once

#include <stdexcept>
#include <string>

namespace varudov {

// A file that cannot be opened; the text names the file as it was given.
class EFOpenError : public std::runtime_error {
 public:
  explicit EFOpenError(const std::string& fileName)
      : std::runtime_error("Datei " + fileName + " kann nicht geöffnet werden") {}
};

// A file that is not a usable Windows bitmap.
class EInvalidGraphic : public std::runtime_error {
 public:
  explicit EInvalidGraphic(const std::string& text = "Bitmap ist ungültig")
      : std::runtime_error(text) {}
};

// An operation that the windows refuse, such as showing a visible window modally.
class EInvalidOperation : public std::runtime_error {
 public:
  explicit EInvalidOperation(const std::string& text) : std::runtime_error(text) {}
};

}  // namespace varudov

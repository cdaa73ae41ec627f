// Loads one Windows bitmap file once and prints the wall time of the load and the process's peak
// resident memory: "MODE ms peak_kB before_kB". MODE "ours" loads with TBitmap (as the game does,
// the drawable pixmap included), "qt" with a plain QImageReader. One load per process, so that
// the peak belongs to that load alone.
#include <sys/resource.h>

#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "platform/pictures/Bitmap.h"

namespace {

long ResidentKilobytes() {
  std::ifstream status("/proc/self/status");
  std::string key;
  long value = 0;
  while (status >> key) {
    if (key == "VmRSS:") {
      status >> value;
      return value;
    }
    status.ignore(4096, '\n');
  }
  return 0;
}

long PeakKilobytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 || (std::strcmp(argv[1], "ours") != 0 && std::strcmp(argv[1], "qt") != 0)) {
    std::fprintf(stderr, "usage: bitmap-load ours|qt FILE\n");
    return 2;
  }
  qputenv("QT_QPA_PLATFORM", "offscreen");
  int qtArgc = 1;
  QGuiApplication application(qtArgc, argv);
  const bool ours = std::strcmp(argv[1], "ours") == 0;
  const QString fileName = QString::fromLocal8Bit(argv[2]);
  const long before = ResidentKilobytes();
  const auto start = std::chrono::steady_clock::now();
  int width = 0;
  if (ours) {
    varudov::TBitmap bitmap;
    bitmap.LoadFromFile(fileName);
    width = bitmap.Width();
  } else {
    QImageReader reader(fileName, "bmp");
    width = reader.read().width();
  }
  const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
  if (width == 0) {
    std::fprintf(stderr, "bitmap-load: %s did not load\n", argv[2]);
    return 1;
  }
  std::printf("%s %.1f %ld %ld\n", argv[1], took.count(), PeakKilobytes(), before);
  return 0;
}

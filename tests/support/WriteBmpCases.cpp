// Writes every case of the picture tests' tables (tests/support/BmpCases.h) as a file into a
// folder: Bitmap-NAME.bmp and Bitfields-NAME.bmp for the good files, Malformed-NAME.bmp for the
// malformed ones. fuzz/run-fuzz takes them as the fuzzer's seed corpus.
//
// Usage: WriteBmpCases FOLDER
#include <QDir>
#include <QFile>
#include <QString>
#include <cstdio>
#include <vector>

#include "tests/support/BmpCases.h"

namespace {

bool Write(const QDir& folder, const QString& name, const QByteArray& bytes) {
  QFile file(folder.filePath(name + ".bmp"));
  if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size()) return true;
  std::fprintf(stderr, "WriteBmpCases: cannot write %s: %s\n", qPrintable(file.fileName()),
               qPrintable(file.errorString()));
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: WriteBmpCases FOLDER\n");
    return 2;
  }
  const QDir folder(QString::fromLocal8Bit(argv[1]));
  if (!folder.mkpath(".")) {
    std::fprintf(stderr, "WriteBmpCases: cannot make the folder %s\n", argv[1]);
    return 1;
  }
  using namespace varudov::test;
  int written = 0;
  bool ok = true;
  const auto writeGood = [&](const char* table, const std::vector<GoodFile>& cases) {
    for (const GoodFile& good : cases) {
      ok = Write(folder, QString("%1-%2").arg(table, good.name), good.bytes()) && ok;
      ++written;
    }
  };
  writeGood("Bitmap", GoodFiles());
  writeGood("Bitfields", BitfieldFiles());
  for (const MalformedFile& malformed : MalformedFiles()) {
    ok = Write(folder, QString("Malformed-%1").arg(malformed.name), malformed.bytes()) && ok;
    ++written;
  }
  if (!ok) return 1;
  std::printf("WriteBmpCases: %d files in %s\n", written, argv[1]);
  return 0;
}

// Sixteen small windows, each shown, repainted and hidden again after a random part of a frame,
// over and over: the churn in which Qt 6.4's Wayland client can destroy a window's frame callback
// on two threads at once. With --unsettled the application does not let the frame thread finish
// first (WaylandFrameSettle), as a plain Qt program would not.
//
//   hide_race [--unsettled] HIDES    prints "hides N" and ends 0 after HIDES hides
#include <QApplication>
#include <QLabel>
#include <QRandomGenerator>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/wayland/WaylandFrameSettle.h"

namespace {

class Churn {
 public:
  explicit Churn(int hides) : wanted_(hides) {
    for (int i = 0; i < 16; ++i) {
      windows_.push_back(std::make_unique<QLabel>(QStringLiteral("churn")));
      windows_.back()->resize(120, 60);
      Show(windows_.back().get());
    }
  }

 private:
  static int Random(int below) { return QRandomGenerator::global()->bounded(below); }

  void Show(QLabel* window) {
    window->show();
    QTimer::singleShot(30 + Random(30), window, [this, window] { Repaint(window); });
  }

  void Repaint(QLabel* window) {
    window->setText(QString::number(Random(1000)));
    window->repaint();
    // Within a frame of the commit the compositor presents it and Qt hears of it.
    QTimer::singleShot(Random(20), window, [this, window] { Hide(window); });
  }

  void Hide(QLabel* window) {
    window->hide();
    if (++hidden_ >= wanted_) {
      std::printf("hides %d\n", hidden_);
      QCoreApplication::exit(0);
      return;
    }
    QTimer::singleShot(0, window, [this, window] { Show(window); });
  }

  std::vector<std::unique_ptr<QLabel>> windows_;
  int wanted_;
  int hidden_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const bool settled = !(argc == 3 && std::string_view(argv[1]) == "--unsettled");
  const int hides = argc >= 2 ? std::atoi(argv[argc - 1]) : 0;
  if (hides <= 0) {
    std::fprintf(stderr, "usage: hide_race [--unsettled] HIDES\n");
    return 2;
  }
  if (settled && !varudov::WaylandFrameSettle::Install(&app)) {
    std::fprintf(stderr, "hide_race: no frame settling here (not Qt 6.4 on wayland)\n");
    return 3;
  }
  Churn churn(hides);
  return app.exec();
}

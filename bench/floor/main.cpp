// The floor: a fixed-size main window with a menu bar, a status bar of two panels and a
// painted 10 x 10 grid of lime cells on green, and a 500 ms timer that asks nothing: the least
// the game's window must do. What the game costs beyond this is the game's own.
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QPainter>
#include <QStatusBar>
#include <QTimer>

namespace {

class Grid : public QWidget {
 public:
  explicit Grid(QWidget* parent) : QWidget(parent) {
    setFixedSize(313, 313);
    setAttribute(Qt::WA_OpaquePaintEvent);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), QColor(192, 192, 192));
    for (int col = 0; col < 10; ++col) {
      for (int row = 0; row < 10; ++row) {
        painter.fillRect(2 + col * 31, 2 + row * 31, 30, 30, QColor(0, 255, 0));
      }
    }
  }
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QMainWindow window;
  window.setWindowTitle(QStringLiteral("Floor"));

  for (const char* title : {"&Spiel", "&Level", "&Hilfe"}) {
    QMenu* menu = window.menuBar()->addMenu(QString::fromUtf8(title));
    menu->addAction(QStringLiteral("&Eins"));
    menu->addAction(QStringLiteral("&Zwei"));
  }

  auto* client = new QWidget;
  client->setFixedSize(345, 347);
  QPalette green = client->palette();
  green.setColor(QPalette::Window, QColor(0, 128, 0));
  client->setPalette(green);
  client->setAutoFillBackground(true);
  (new Grid(client))->move(16, 16);
  window.setCentralWidget(client);

  auto* distances = new QLabel(QStringLiteral(" Entfernung"));
  distances->setFixedWidth(230);
  window.statusBar()->addWidget(distances);
  window.statusBar()->addWidget(new QLabel(QStringLiteral(" Koordinaten")), 1);
  window.statusBar()->setSizeGripEnabled(false);
  window.statusBar()->setFixedHeight(26);
  window.setFixedSize(window.sizeHint());

  QTimer timer;
  int ticks = 0;
  QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
  timer.start(500);

  window.show();
  return app.exec();
}

// Shows a text as a plain label in a dialog shows it, in a window of its own at the top-left
// corner of the screen: the end-to-end tests look for exactly these pixels in the program's
// message boxes.
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QVBoxLayout>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc != 2) return 2;
  QDialog window;
  window.setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint);
  auto* label = new QLabel;
  label->setTextFormat(Qt::PlainText);
  label->setText(QString::fromUtf8(argv[1]));
  auto* layout = new QVBoxLayout(&window);
  layout->addWidget(label);
  window.move(0, 0);
  window.show();
  return QApplication::exec();
}

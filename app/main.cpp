// VarudovAdure: creates the four windows, runs the message loop until the main window closes,
// and destroys the windows, the last created first.
#include <QIcon>
#include <exception>
#include <memory>

#include "platform/Application.h"
#include "ui/About.h"
#include "ui/Info.h"
#include "ui/Quinsel.h"
#include "ui/Regeln.h"

int main(int argc, char** argv) {
  using namespace varudov;
  InstallStartupFatalHandler();
  TApplication application(argc, argv);
  QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/MAINICON.png")));
  QGuiApplication::setDesktopFileName(QStringLiteral(VARUDOV_APP_ID));

  std::unique_ptr<TSF> sf;
  std::unique_ptr<TInfoBox> infoBox;
  std::unique_ptr<TAutor> autor;
  std::unique_ptr<TRegelnBox> regelnBox;
  try {
    sf = std::make_unique<TSF>();
    infoBox = std::make_unique<TInfoBox>();
    InfoBox = infoBox.get();
    autor = std::make_unique<TAutor>();
    Autor = autor.get();
    regelnBox = std::make_unique<TRegelnBox>();
    RegelnBox = regelnBox.get();
    sf->show();
  } catch (const std::exception& error) {
    FatalStartupError(error.what());
  }

  application.exec();

  RegelnBox = nullptr;
  regelnBox.reset();
  Autor = nullptr;
  autor.reset();
  InfoBox = nullptr;
  infoBox.reset();
  sf.reset();
  return 0;
}

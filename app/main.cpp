// VarudovAdure: creates the four windows, runs the message loop until the main window closes,
// and destroys the windows, the last created first.
#include <QIcon>
#include <cstdio>
#include <exception>
#include <memory>
#include <optional>
#include <string_view>

#include "platform/Workarounds.h"
#include "platform/boxes/Application.h"
#include "platform/boxes/StartupFatalHandler.h"
#include "platform/desktop/DesktopStartup.h"
#include "platform/wayland/WaylandReadSettle.h"
#include "ui/About.h"
#include "ui/Info.h"
#include "ui/Quinsel.h"
#include "ui/Regeln.h"

namespace {

constexpr const char* kHilfe =
    "Aufruf: varudovadure [--help | --version]\n"
    "        VarudovAdure [--help | --version]\n"
    "\n"
    "Varudovadure: eine Schatzsuche auf einem Feld von 10 × 10 Zellen.\n"
    "Das Spiel liest seine Bilder Truhe.bmp und Maulwurf.bmp aus dem aktuellen\n"
    "Verzeichnis; varudovadure nimmt die installierten, wenn dort keines liegt.\n"
    "\n"
    "  --help     diese Hilfe zeigen und beenden\n"
    "  --version  die Version zeigen und beenden\n";

// --help and --version are answered on standard output before the application object exists,
// so they need no display; every other argument is ignored.
std::optional<int> AnswerInformationRequest(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "--help") {
      std::fputs(kHilfe, stdout);
      return 0;
    }
    if (argument == "--version") {
      std::fputs("Varudovadure " VARUDOV_VERSION "\n", stdout);
      return 0;
    }
  }
  return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace varudov;
  if (const std::optional<int> exitCode = AnswerInformationRequest(argc, argv)) return *exitCode;
  InstallStartupFatalHandler();
  const DesktopChoices desktop = PrepareDesktopBeforeApplication();
  TApplication application(argc, argv);
  LogWorkarounds();
  QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/MAINICON.png")));
  QGuiApplication::setDesktopFileName(QStringLiteral(VARUDOV_APP_ID));
  PrepareDesktopBeforeFirstWindow(application, desktop);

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

  // Work-around WaylandReadSettle: every read of Qt's Wayland connection made before Qt stops
  // its event threads with the application object.
  SettleWaylandReads();
  return 0;
}

// The end of a failed start: exit code 1 and a clear message, never an abort.
#include "platform/boxes/StartupFatalHandler.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLoggingCategory>
#include <QStringList>
#include <QWidget>
#include <cstdio>

#include "tests/support/WidgetTestSupport.h"

namespace varudov {
namespace {

using test::AnswerNextModal;

// A failed start ends the process with exit code 1 and a clear message, never with an abort.
class FatalStartup : public ::testing::Test {
 protected:
  void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }

  // Reports the box's caption and text on stderr, where the death test can see them.
  static void ReportAndCloseNextBox() {
    AnswerNextModal([](QWidget* box) {
      const QLabel* text = nullptr;
      for (QLabel* label : box->findChildren<QLabel*>())
        if (label->pixmap().isNull()) text = label;
      std::fprintf(stderr, "Box \"%s\": %s\n", qUtf8Printable(box->windowTitle()),
                   text != nullptr ? qUtf8Printable(text->text()) : "");
      box->close();
    });
  }
};

TEST_F(FatalStartup, ErrorIsReportedOnStderrAndInABox) {
  EXPECT_EXIT(
      {
        ReportAndCloseNextBox();
        FatalStartupError("Fenster kann nicht erzeugt werden");
      },
      ::testing::ExitedWithCode(1),
      "Anwendungsfehler: Fenster kann nicht erzeugt werden.*"
      "Box \"Anwendungsfehler\": Fenster kann nicht erzeugt werden");
}

TEST_F(FatalStartup, MissingDisplayIsNamed) {
  EXPECT_EXIT(
      {
        InstallStartupFatalHandler();
        ReportAndCloseNextBox();
        const QLoggingCategory xcb("qt.qpa.xcb");
        qCWarning(xcb, "could not connect to display :77");
        qFatal(
            "This application failed to start because no Qt platform plugin could be "
            "initialized.");
      },
      ::testing::ExitedWithCode(1),
      "Anwendungsfehler: Keine Anzeige gefunden \\(could not connect to display :77\\)");
}

TEST_F(FatalStartup, MissingPlatformPluginIsNamed) {
  EXPECT_EXIT(
      {
        InstallStartupFatalHandler();
        ReportAndCloseNextBox();
        const QLoggingCategory plugin("qt.qpa.plugin");
        qCWarning(plugin, "Could not find the Qt platform plugin \"bogus\" in \"\"");
        qFatal(
            "This application failed to start because no Qt platform plugin could be "
            "initialized.");
      },
      ::testing::ExitedWithCode(1),
      "Anwendungsfehler: Keine Qt-Plattform verfügbar \\(Could not find the Qt platform plugin "
      "\"bogus\" in \"\"\\)");
}

// Messages other than fatal ones go on to the handler that was installed before.
QStringList passedOn;
void RecordingHandler(QtMsgType, const QMessageLogContext&, const QString& message) {
  passedOn << message;
}

TEST(StartupFatalHandler, PassesOtherMessagesOn) {
  qInstallMessageHandler(RecordingHandler);
  InstallStartupFatalHandler();
  qWarning("Achtung");
  qInstallMessageHandler(nullptr);
  EXPECT_EQ(passedOn, QStringList{"Achtung"});
}

}  // namespace
}  // namespace varudov

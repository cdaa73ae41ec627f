#include "platform/boxes/Application.h"

#include <QStringList>
#include <algorithm>

#include "platform/boxes/ErrorBox.h"
#include "platform/desktop/ModalInput.h"

namespace varudov {
namespace {

// What the error box says about an exception that carries no text of its own.
constexpr const char* kUnknownErrorText = "Unbekannter Fehler";

}  // namespace

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {
  // The name by which the program was started; argv[0] keeps the name of a link, too.
  const QStringList args = arguments();
  const QString executable =
      args.isEmpty() || args.first().isEmpty() ? applicationFilePath() : args.first();
  title_ = TitleFromExecutable(executable);
}

bool TApplication::notify(QObject* receiver, QEvent* event) {
  // The box opens after the handler has been left, outside the catch blocks.
  std::string errorText;
  if (IsCloseOfBlockedWindow(*receiver, *event)) {
    event->ignore();  // the window stays open and asks nothing
    return true;
  }
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::exception& error) {
    errorText = error.what();
  } catch (...) {
    errorText = kUnknownErrorText;
  }
  ShowErrorText(errorText);
  return false;
}

void TApplication::ShowException(const std::exception& error) {
  ShowErrorText(error.what());
}

void TApplication::ShowErrorText(const std::string& utf8Text) {
  ShowErrorBox(title_, utf8Text);
}

QString TApplication::TitleFromExecutable(const QString& path) {
  const qsizetype lastSeparator =
      std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
  QString name = path.mid(lastSeparator + 1);
  const qsizetype firstDot = name.indexOf(QLatin1Char('.'));
  if (firstDot >= 0) name.truncate(firstDot);
  // The first character stays as it is, even when it takes two UTF-16 units.
  const qsizetype firstLength = !name.isEmpty() && name.front().isHighSurrogate() ? 2 : 1;
  return name.left(firstLength) + name.mid(firstLength).toLower();
}

TApplication* Application() {
  return qobject_cast<TApplication*>(QCoreApplication::instance());
}

}  // namespace varudov

#include "platform/boxes/MessageDlg.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QShowEvent>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>
#include <array>
#include <initializer_list>
#include <optional>
#include <vector>

#include "platform/Workarounds.h"
#include "platform/desktop/CentreOnScreen.h"
#include "platform/desktop/FixedSizeHints.h"
#include "platform/desktop/WindowOwner.h"
#include "platform/toolkit/DialogWindow.h"

namespace varudov {
namespace {

struct ButtonKind {
  TMsgDlgBtn button;
  const char* caption;
  TModalResult result;
};

// The order in which the buttons stand, whatever the order of the set.
constexpr std::array<ButtonKind, 4> kButtonsInOrder{{
    {mbYes, "&Ja", mrYes},
    {mbNo, "&Nein", mrNo},
    {mbOK, "OK", mrOk},
    {mbRetry, "&Wiederholen", mrRetry},
}};

constexpr int kMinimumButtonWidth = 75;
constexpr int kCharactersPerLine = 60;  // where long lines wrap, in average character widths

QString CaptionOf(TMsgDlgType kind) {
  switch (kind) {
    case mtWarning:
      return QStringLiteral("Warnung");
    case mtError:
      return QStringLiteral("Fehler");
    case mtInformation:
      return QStringLiteral("Information");
    case mtConfirmation:
      return QStringLiteral("Bestätigung");
  }
  return {};
}

QStyle::StandardPixmap IconOf(TMsgDlgType kind) {
  switch (kind) {
    case mtWarning:
      return QStyle::SP_MessageBoxWarning;
    case mtError:
      return QStyle::SP_MessageBoxCritical;
    case mtInformation:
      return QStyle::SP_MessageBoxInformation;
    case mtConfirmation:
      return QStyle::SP_MessageBoxQuestion;
  }
  return QStyle::SP_MessageBoxInformation;
}

// A carriage return starts a new line; "\r\n" is one line break, not two.
QString WithLineBreaks(QString text) {
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return text;
}

// The width of the text block: as wide as the longest line up to a limit, beyond which lines
// wrap at word boundaries; a single word wider than the limit widens the block up to the screen.
int TextWidth(const QFontMetrics& metrics, const QString& text) {
  int longestLine = 0;
  for (const QString& line : text.split(QLatin1Char('\n')))
    longestLine = std::max(longestLine, metrics.horizontalAdvance(line));
  int longestWord = 0;
  static const QRegularExpression kBlanks(QStringLiteral("\\s+"));
  for (const QString& word : text.split(kBlanks, Qt::SkipEmptyParts))
    longestWord = std::max(longestWord, metrics.horizontalAdvance(word));

  int screenWidth = 1024;
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    screenWidth = screen->availableGeometry().width();
  const int wrapLimit =
      std::min(kCharactersPerLine * metrics.averageCharWidth(), screenWidth * 2 / 3);
  return std::min({longestLine, std::max(wrapLimit, longestWord), screenWidth * 9 / 10}) + 1;
}

// Assistive tools meet every box as an alert, so that screen readers speak it as it opens.
class TMessageBoxAccessible : public QAccessibleWidget {
 public:
  explicit TMessageBoxAccessible(QWidget* box)
      : QAccessibleWidget(box, QAccessible::AlertMessage) {}
};

QAccessibleInterface* MessageBoxFactory(const QString& key, QObject* object);

void InstallMessageBoxAccessibility() {
  static const bool installed = [] {
    QAccessible::installFactory(MessageBoxFactory);
    return true;
  }();
  (void)installed;
}

class TMessageBox : public QDialog {
 public:
  TMessageBox(const QString& caption, const QString& text, TMsgDlgType kind, TMsgDlgButtons buttons)
      : QDialog(nullptr) {
    InstallMessageBoxAccessibility();
    SetUpDialogWindow(*this, caption);

    auto* icon = new QLabel;
    // Screen readers name the icon by the box's kind, whatever the caption says.
    icon->setAccessibleName(CaptionOf(kind));
    const int iconSize = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    icon->setPixmap(style()->standardIcon(IconOf(kind), nullptr, this).pixmap(iconSize));
    icon->setAlignment(Qt::AlignTop);

    const QString lines = WithLineBreaks(text);
    auto* message = new QLabel;
    message->setTextFormat(Qt::PlainText);
    message->setText(lines);
    message->setWordWrap(true);
    message->setFixedWidth(TextWidth(message->fontMetrics(), lines));
    message->setObjectName(QStringLiteral("Text"));

    auto* body = new QHBoxLayout;
    body->setSpacing(16);
    body->addWidget(icon, 0, Qt::AlignTop);
    body->addWidget(message, 0, Qt::AlignLeft | Qt::AlignVCenter);
    body->addStretch();  // a row of buttons wider than the text leaves the text beside the icon

    auto* row = new QHBoxLayout;
    row->addStretch();
    for (const ButtonKind& kindOfButton : kButtonsInOrder) {
      if (!buttons.Contains(kindOfButton.button)) continue;
      auto* button = new QPushButton(QString::fromUtf8(kindOfButton.caption));
      // Not auto-default: Return must press the focused button, and a default button would
      // take the initial focus away from the leftmost one.
      button->setAutoDefault(false);
      button->setMinimumWidth(kMinimumButtonWidth);
      const TModalResult result = kindOfButton.result;
      connect(button, &QPushButton::clicked, this, [this, result] { Answer(result); });
      row->addWidget(button);
      buttons_.push_back({kindOfButton.button, button});
    }
    row->addStretch();
    // Work-around BoxTextOnButton: the text labels the button that has the focus as the box
    // opens, so that Orca 43 reads it with that button. When the box opens from a click that
    // Orca handles only once the box is active, it takes the box for the window it already
    // knows and says nothing of its activation, only the focused button.
    if (!buttons_.empty() && WorkaroundNeeded(Workaround::BoxTextOnButton))
      message->setBuddy(buttons_.front().widget);

    auto* layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->setSpacing(16);
    layout->addLayout(body);
    layout->addLayout(row);

    defaultButton_ = FirstButtonOf({mbOK, mbYes, mbRetry});
    cancelButton_ = FirstButtonOf({mbNo, mbOK});
  }

  TModalResult Run() {
    setWindowModality(Qt::ApplicationModal);
    // Over the window it was opened from, which gets the keyboard back.
    const OwnedShowing showing(*this);
    exec();
    return answer_.value_or(mrCancel);
  }

 protected:
  void showEvent(QShowEvent* event) override {
    if (!event->spontaneous()) {
      AnnounceFixedSize(*this);  // the layout has fixed the size by now
      CentreOnScreen(*this);
      if (!buttons_.empty()) buttons_.front().widget->setFocus(Qt::ActiveWindowFocusReason);
    }
    QDialog::showEvent(event);
    QAccessibleEvent alert(this, QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
  }

  void keyPressEvent(QKeyEvent* event) override {
    const bool modified =
        (event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) != 0;
    switch (event->key()) {
      case Qt::Key_Return:
      case Qt::Key_Enter:
        if (!modified) PressFocusedOrDefault();
        return;
      case Qt::Key_Escape:
        if (!modified) reject();
        return;
      default:
        if (CloseOnAltF4(*this, *event)) return;
        break;
    }
    QDialog::keyPressEvent(event);
  }

  // Escape: the cancel button, if the box has one.
  void reject() override {
    if (cancelButton_ != nullptr) cancelButton_->click();
  }

  // The close box and Alt+F4 answer mrCancel, which no button gives.
  void closeEvent(QCloseEvent* event) override {
    if (!answer_) answer_ = mrCancel;
    event->accept();
  }

 private:
  // The first of the wanted buttons that the box has, or none.
  QPushButton* FirstButtonOf(std::initializer_list<TMsgDlgBtn> wanted) const {
    for (TMsgDlgBtn kind : wanted)
      for (const PlacedButton& placed : buttons_)
        if (placed.kind == kind) return placed.widget;
    return nullptr;
  }

  void PressFocusedOrDefault() {
    QWidget* focused = focusWidget();
    for (const PlacedButton& placed : buttons_) {
      if (placed.widget == focused) {
        placed.widget->click();
        return;
      }
    }
    if (defaultButton_ != nullptr) defaultButton_->click();
  }

  void Answer(TModalResult result) {
    answer_ = result;
    done(result);
  }

  struct PlacedButton {
    TMsgDlgBtn kind;
    QPushButton* widget;
  };
  std::vector<PlacedButton> buttons_;  // left to right
  QPushButton* defaultButton_ = nullptr;
  QPushButton* cancelButton_ = nullptr;
  std::optional<TModalResult> answer_;
};

// The box has no meta-object of its own, so Qt asks for it as a QDialog; factories installed
// later are asked first.
QAccessibleInterface* MessageBoxFactory(const QString& key, QObject* object) {
  if (key != QLatin1String("QDialog")) return nullptr;
  auto* box = dynamic_cast<TMessageBox*>(object);
  return box != nullptr ? new TMessageBoxAccessible(box) : nullptr;
}

}  // namespace

TModalResult MessageDlgWithCaption(const QString& caption, const QString& text, TMsgDlgType kind,
                                   TMsgDlgButtons buttons) {
  TMessageBox box(caption, text, kind, buttons);
  return box.Run();
}

TModalResult MessageDlg(const QString& text, TMsgDlgType kind, TMsgDlgButtons buttons,
                        int /*helpContext*/) {
  return MessageDlgWithCaption(CaptionOf(kind), text, kind, buttons);
}

TModalResult MessageDlg(const std::string& utf8Text, TMsgDlgType kind, TMsgDlgButtons buttons,
                        int helpContext) {
  return MessageDlg(QString::fromStdString(utf8Text), kind, buttons, helpContext);
}

}  // namespace varudov

// What every dialog window of the program shares, the forms and the message boxes alike: a
// title bar with the system menu and the close box only, and Alt+F4 as a close request.
#pragma once

class QDialog;
class QKeyEvent;
class QString;
class QWidget;

namespace varudov {

// Gives a dialog that was not shown yet its frame and caption: title bar, system menu and
// close box; no minimize, maximize or help button.
void SetUpDialogWindow(QDialog& dialog, const QString& caption);

// Alt+F4 as a close request: without a window manager nobody else turns it into one.
// Returns whether the key was that and the window was asked to close.
bool CloseOnAltF4(QWidget& window, const QKeyEvent& event);

}  // namespace varudov

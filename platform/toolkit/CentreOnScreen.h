// Where every window of the program first appears: in the middle of the screen.
#pragma once

class QWidget;

namespace varudov {

// Places a top-level window that was not shown before so that its frame, title bar included,
// stands in the middle of the primary screen's available area. Until the window manager has
// framed it, the frame of another visible window of the program stands in for its own.
void CentreOnScreen(QWidget& window);

}  // namespace varudov

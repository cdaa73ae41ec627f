// Where every window of the program first appears: in the middle of the screen.
#pragma once

class QWidget;

namespace varudov {

// Places a top-level window that was not shown before so that its frame, title bar included,
// stands in the middle of the primary screen's available area. The frame is the one an X11
// window manager announces before the window shows; where none is announced, the frame of
// another visible window of the program stands in until the window manager has framed it.
void CentreOnScreen(QWidget& window);

}  // namespace varudov

// The message box: captions and icons by kind, buttons always in the order Yes, No, OK,
// Retry, the leftmost focused, Enter and Escape as the game expects them, centred on the
// screen, modal with a nested event loop.
#pragma once

#include <QString>
#include <string>

#include "core/Typen.h"

namespace varudov {

// Shows the box and returns the result of the button that closed it, or mrCancel for the
// close box and Alt+F4. A "\r" in the text starts a new line. The help context is not used.
TModalResult MessageDlg(const QString& text, TMsgDlgType kind, TMsgDlgButtons buttons,
                        int helpContext);
TModalResult MessageDlg(const std::string& utf8Text, TMsgDlgType kind, TMsgDlgButtons buttons,
                        int helpContext);

// The same box under a caption of its own instead of the kind's; the error boxes use it.
TModalResult MessageDlgWithCaption(const QString& caption, const QString& text, TMsgDlgType kind,
                                   TMsgDlgButtons buttons);

}  // namespace varudov

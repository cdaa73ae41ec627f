// The message box: captions and icons by kind, buttons always in the order Yes, No, OK,
// Retry, the leftmost focused, Enter and Escape as the game expects them, centred on the
// screen, modal with a nested event loop.
#pragma once

#include <QString>
#include <string>

#include "Typen.h"

namespace varudov {

TModalResult MessageDlg(const QString& text, TMsgDlgType kind, TMsgDlgButtons buttons,
                        int helpContext);
TModalResult MessageDlg(const std::string& utf8Text, TMsgDlgType kind, TMsgDlgButtons buttons,
                        int helpContext);

}  // namespace varudov

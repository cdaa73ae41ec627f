// A menu item that tells assistive tools a description besides its caption (Qt's own menu
// items tell none): a screen reader reads it after the caption as the item gets the focus.
#pragma once

#include <QString>

class QAction;

namespace varudov {

// Gives the menu item `action` the description `description` for assistive tools; its
// caption stays as it is. Call it before the item is first shown.
void SetMenuItemDescription(QAction& action, const QString& description);

}  // namespace varudov

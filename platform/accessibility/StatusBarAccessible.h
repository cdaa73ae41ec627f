// The status bar as assistive tools see it: a status bar whose panels are labels named by
// their texts; a panel whose text changes tells them so.
#pragma once

namespace varudov {

class TStatusBar;

// Makes assistive tools see every TStatusBar so. Safe to call more than once.
void InstallStatusBarAccessibility();

// Tells assistive tools that the panel's text, and so its name, changed.
void NotifyPanelTextChanged(TStatusBar& bar, int index);

}  // namespace varudov

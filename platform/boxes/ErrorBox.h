// The error box: how the program shows an error that leaves an event handler.
#pragma once

#include <QString>
#include <string>

namespace varudov {

// The text as the box shows it: a full stop appended when the text is not empty and its last
// byte (unsigned) is greater than 46, the code of the full stop itself.
std::string WithFullStop(const std::string& utf8Text);

// Shows the text, with the full-stop rule, under the caption, with the stop icon and a single
// OK button. Afterwards the window that was active before is activated again.
void ShowErrorBox(const QString& caption, const std::string& utf8Text);

}  // namespace varudov

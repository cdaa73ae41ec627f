// Hands a web or mail address to the desktop, which opens the browser or the mail program.
// Tests put a recorder in its place to see the exact address without starting anything.
#pragma once

#include <QString>
#include <functional>

namespace varudov {

// Opens an address; true only means that the desktop was asked.
using LinkOpener = std::function<bool(const QString& address)>;

// Replaces the opener; an empty one brings back the desktop's.
void SetLinkOpener(LinkOpener opener);

// Hands the address to the current opener, as one piece and without a shell.
bool OpenLink(const QString& address);

}  // namespace varudov

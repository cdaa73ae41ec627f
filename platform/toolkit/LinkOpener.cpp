#include "platform/toolkit/LinkOpener.h"

#include <QDesktopServices>
#include <QUrl>
#include <utility>

namespace varudov {

namespace {

// QDesktopServices runs xdg-open with the address as its only argument. fromUserInput turns
// a bare "www." address into an http one and keeps a "mailto:" address as it is.
bool OpenWithDesktop(const QString& address) {
  return QDesktopServices::openUrl(QUrl::fromUserInput(address));
}

LinkOpener& CurrentOpener() {
  static LinkOpener opener = OpenWithDesktop;
  return opener;
}

}  // namespace

void SetLinkOpener(LinkOpener opener) {
  CurrentOpener() = opener ? std::move(opener) : LinkOpener(OpenWithDesktop);
}

bool OpenLink(const QString& address) {
  return CurrentOpener()(address);
}

}  // namespace varudov

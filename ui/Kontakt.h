// Where players reach the makers: the web address, the mail address and the credit line that
// the information window shows and hands to the desktop.
#pragma once

#include <QStringView>

namespace varudov::kontakt {

inline constexpr QStringView Webadresse = u"www.varudov.example";
inline constexpr QStringView Mailadresse = u"spiel@varudov.example";
// The subject of the mail that the mail link starts.
inline constexpr QStringView MailAnfrage = u"?subject=Probieren";
inline constexpr QStringView Autorenzeile = u"© 2003 Varudov-Team";

}  // namespace varudov::kontakt

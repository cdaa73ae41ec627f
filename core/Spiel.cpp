#include "core/Spiel.h"

#include <charconv>
#include <cmath>
#include <string>

#include "core/Laufzeitfehler.h"

namespace varudov {

namespace {

const std::string kTitel = "Varudovadure";
const std::string kTitelMitZahl = "Varudovadure     ";  // the word and five blanks
const std::string kKoordinatenLeer = " Koordinaten: ";

}  // namespace

std::int32_t& TFeld::Spalte::operator[](std::int32_t row) const {
  return cells_[static_cast<std::size_t>(CheckedIndex(row, 0, Zeilen - 1))];
}

std::int32_t TFeld::ConstSpalte::operator[](std::int32_t row) const {
  return cells_[static_cast<std::size_t>(CheckedIndex(row, 0, Zeilen - 1))];
}

TFeld::Spalte TFeld::operator[](std::int32_t col) {
  return Spalte(cells_[static_cast<std::size_t>(CheckedIndex(col, 0, Spalten - 1))]);
}

TFeld::ConstSpalte TFeld::operator[](std::int32_t col) const {
  return ConstSpalte(cells_[static_cast<std::size_t>(CheckedIndex(col, 0, Spalten - 1))]);
}

std::string FormatFixed2(double value, const std::string& separator) {
  char buffer[64];
  const auto [end, error] =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 2);
  std::string text(buffer, error == std::errc() ? end : buffer);
  if (const auto point = text.find('.'); point != std::string::npos) {
    text.replace(point, 1, separator);
  }
  return text;
}

TSpiel::TSpiel(SpielFenster& fenster, std::unique_ptr<Zufall> zufall, SpielStand stand)
    : fenster_(fenster),
      zufall_(zufall ? std::move(zufall) : std::make_unique<MtZufall>()),
      stand_(std::move(stand)),
      titel_(kTitel),
      koordinatenLeer_(StartText1 == kKoordinatenLeer) {}

void TSpiel::SetCaption(std::string text) {
  titel_ = std::move(text);
  fenster_.SetCaption(titel_);
}

void TSpiel::Start() {
  zufall_->Randomize();
  stand_.MaxVersuche = 10;
  fenster_.SetBoardEnabled(false);
  fenster_.SetVersteckenEnabled(false);
}

void TSpiel::LevelClick(LevelItem Sender) {
  for (const LevelInfo& level : Levels) {
    if (Sender == level.item) {
      stand_.MaxVersuche = level.maxVersuche;
      fenster_.SetLevelChecked(level.item, true);
    }
  }
  SetCaption(kTitelMitZahl + std::to_string(stand_.MaxVersuche) + " Versuche");
  fenster_.SetVersteckenEnabled(true);
}

void TSpiel::VersteckenClick() {
  TFeld& Feld = stand_.Feld;
  SetCaption(kTitel);
  for (std::int32_t i = 0; i < Spalten; ++i) {
    for (std::int32_t j = 0; j < Zeilen; ++j) Feld[i][j] = Leer;
  }
  fenster_.RepaintBoard();
  for (std::int32_t truhe = 0; truhe < Truhen; ++truhe) {
    std::int32_t col;
    std::int32_t row;
    do {
      col = zufall_->Random(Spalten);
      row = zufall_->Random(Zeilen);
    } while (Feld[col][row] != Leer);
    Feld[col][row] = Versteckt;
  }
  stand_.Versuche = 0;
  stand_.Funde = 0;
  fenster_.SetBoardEnabled(true);
  fenster_.SetLevelEnabled(false);
  fenster_.SetVersteckenEnabled(false);
  stand_.SpielVorbei = false;
}

void TSpiel::SpielFeldMouseDown(TShiftState Shift, std::int32_t X, std::int32_t Y) {
  if (stand_.SpielVorbei) {
    fenster_.MessageDlg("Das Spiel ist schon zu Ende!", mtError, mbOK, 0);
    return;
  }
  if (Shift != TShiftState(ssLeft)) return;

  std::int32_t ACol = -1;
  std::int32_t ARow = -1;
  fenster_.MouseToCell(X, Y, ACol, ARow);
  // The index check happens here, before any member changes.
  std::int32_t& zelle = stand_.Feld[ACol][ARow];
  if (zelle == Fund || zelle == Maulwurf) return;

  stand_.Versuche = CheckedAdd(stand_.Versuche, 1);
  if (zelle == Leer) {
    zelle = Maulwurf;
  } else {
    stand_.Funde = CheckedAdd(stand_.Funde, 1);
    zelle = Fund;
  }
  fenster_.RepaintBoard();

  const std::int32_t uebrig = CheckedSub(stand_.MaxVersuche, stand_.Versuche);
  std::string titel = kTitelMitZahl + std::to_string(uebrig) + " Versuch";
  if (uebrig != 1) titel += "e";
  SetCaption(std::move(titel));

  ZeigeEntfernungen(ACol, ARow);
  PruefeSpielende();
}

std::string TSpiel::Entfernungen(std::int32_t ACol, std::int32_t ARow) const {
  std::string text = " Entfernungen: ";
  for (std::int32_t i = 0; i < Spalten; ++i) {
    for (std::int32_t j = 0; j < Zeilen; ++j) {
      if (stand_.Feld[i][j] != Versteckt) continue;
      const std::int32_t dx = CheckedSub(i, ACol);
      const std::int32_t dy = CheckedSub(j, ARow);
      const std::int32_t quadrate = CheckedAdd(CheckedMul(dx, dx), CheckedMul(dy, dy));
      text += '(';
      text += FormatFixed2(std::sqrt(static_cast<double>(quadrate)), dezimaltrenner_);
      text += ")  ";
    }
  }
  return text;
}

void TSpiel::ZeigeEntfernungen(std::int32_t ACol, std::int32_t ARow) {
  fenster_.SetStatusText0(Entfernungen(ACol, ARow));
}

bool TSpiel::ImSpielFeld(std::int32_t ACol, std::int32_t ARow) {
  return ACol >= 0 && ACol < Spalten && ARow >= 0 && ARow < Zeilen;
}

void TSpiel::SetKoordinaten(const std::string& text) {
  koordinatenLeer_ = text == kKoordinatenLeer;
  fenster_.SetStatusText1(text);
}

void TSpiel::SpielFeldMouseMove(std::int32_t X, std::int32_t Y) {
  std::int32_t ACol = -1;
  std::int32_t ARow = -1;
  fenster_.MouseToCell(X, Y, ACol, ARow);
  if (!ImSpielFeld(ACol, ARow)) {
    SetKoordinaten(kKoordinatenLeer);
    fenster_.MessageDlg("Was willst Du außerhalb des Spielfeldes?!", mtError, mbRetry, 0);
    return;
  }
  const std::int32_t code = stand_.Feld[ACol][ARow];
  if (code == Maulwurf || code == Fund) {
    ZeigeEntfernungen(ACol, ARow);
  } else {
    fenster_.SetStatusText0(" Entfernungen:");
  }
  SetKoordinaten(" Koordinaten: (" + std::to_string(ACol) + "," + std::to_string(ARow) + ")");
}

void TSpiel::FormMouseMove() {
  SetKoordinaten(kKoordinatenLeer);
}

void TSpiel::UhrTimer(const std::function<bool()>& zeigerImFenster) {
  if (!koordinatenLeer_ && !zeigerImFenster()) SetKoordinaten(kKoordinatenLeer);
}

std::string TSpiel::CellWord(std::int32_t ACol, std::int32_t ARow) const {
  const std::int32_t code = stand_.Feld[ACol][ARow];
  if (code == Maulwurf) return "Maulwurf";
  if (code == Fund) return "Truhe";
  return "nicht gegraben";  // Leer and Versteckt alike
}

bool TSpiel::FormCloseQuery() {
  if (fenster_.MessageDlg("Willst du das Programm beenden?", mtConfirmation, mbYes | mbNo, 0) !=
      mrYes)
    return false;
  fenster_.MessageDlg("Die Varudovadure wird eingestellt!", mtWarning, mbOK, 0);
  return true;
}

void TSpiel::PruefeSpielende() {
  TFeld& Feld = stand_.Feld;
  if (stand_.Funde == Truhen) {
    fenster_.MessageDlg("Du bist ein guter Quinseljäger!\rDu brauchtest nur " +
                            std::to_string(stand_.Versuche) + " Versuche!",
                        mtInformation, mbOK, 0);
    SetCaption("Varudovadure war erfolgreich!");
    fenster_.SetLevelEnabled(true);
    fenster_.SetVersteckenEnabled(true);
    stand_.SpielVorbei = true;
  } else if (stand_.Versuche == stand_.MaxVersuche) {
    fenster_.MessageDlg("Du bist ein VERSAGER!", mtInformation, mbOK, 0);
    for (std::int32_t i = 0; i < Spalten; ++i) {
      for (std::int32_t j = 0; j < Zeilen; ++j) {
        if (Feld[i][j] == Versteckt) Feld[i][j] = Fund;
      }
    }
    fenster_.RepaintBoard();
    fenster_.SetLevelEnabled(true);
    fenster_.SetVersteckenEnabled(true);
    stand_.SpielVorbei = true;
  }
}

}  // namespace varudov

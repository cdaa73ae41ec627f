// The main window: the board, the menu, the status bar and the timer. It holds the game and
// offers it the window operations; it draws the pictures, keeps the pointer readouts and asks
// before the program ends.
#pragma once

#include <QMainWindow>
#include <QPoint>
#include <QString>
#include <array>
#include <memory>
#include <optional>

#include "core/Spiel.h"
#include "core/SpielFenster.h"
#include "platform/desktop/PointerPresence.h"
#include "platform/pictures/Bitmap.h"
#include "platform/toolkit/ScaledPicture.h"
#include "platform/toolkit/StatusBar.h"
#include "platform/toolkit/StringGrid.h"

class QAction;
class QActionGroup;
class QMenu;
class QTimer;
class QSessionManager;

namespace varudov {

class TSF : public QMainWindow, private SpielFenster {
  Q_OBJECT

 public:
  static constexpr int kClientWidth = 345;
  static constexpr int kClientHeight = 373;

  // The game draws from `zufall` (a clock-seeded generator when none is given).
  explicit TSF(std::unique_ptr<Zufall> zufall = nullptr, QWidget* parent = nullptr);
  ~TSF() override;

  // The controls, as the window's layout names them.
  TStringGrid* SpielFeld = nullptr;
  QMenuBar* MainMenu = nullptr;
  QMenu* Spiel = nullptr;
  QAction* Verstecken = nullptr;
  QAction* Beenden = nullptr;
  QMenu* Level = nullptr;
  QAction* Level1 = nullptr;
  QAction* Level2 = nullptr;
  QAction* Level3 = nullptr;
  QAction* Level4 = nullptr;
  QAction* Level5 = nullptr;
  QAction* Level6 = nullptr;
  TStatusBar* StatusBar = nullptr;
  QTimer* Uhr = nullptr;

  // The game state and its rules, for reading.
  const TSpiel& Game() const { return game_; }

  TBitmap TruheBild;
  TBitmap MaulwurfBild;

  // The green client area below the menu bar (board, margin and status bar).
  QWidget* ClientArea() const { return client_; }

  // Handlers.
  void FormCreate();
  void FormMouseMove();
  void FormCloseQuery(bool& CanClose);
  void SpielFeldMouseDown(Qt::MouseButton Button, TShiftState Shift, int X, int Y);
  void SpielFeldMouseMove(TShiftState Shift, int X, int Y);
  void SpielFeldDrawCell(QPainter& canvas, int ACol, int ARow, QRect Rect);
  void VersteckenClick();
  void LevelClick(QAction* Sender);
  void BeendenClick();
  void RegelnClick();
  void InfoClick();
  void UhrTimer();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The window operations the game uses.
  void SetCaption(const std::string& text) override;
  void SetStatusText0(const std::string& text) override;
  void SetStatusText1(const std::string& text) override;
  TModalResult MessageDlg(const std::string& text, TMsgDlgType kind, TMsgDlgButtons buttons,
                          int helpContext) override;
  void RepaintBoard() override;
  void SetBoardEnabled(bool enabled) override;
  void SetVersteckenEnabled(bool enabled) override;
  void SetLevelEnabled(bool enabled) override;
  void SetLevelChecked(LevelItem item, bool checked) override;
  void MouseToCell(std::int32_t x, std::int32_t y, std::int32_t& col, std::int32_t& row) override;

  // What a screen reader is told of a dig: gathered while the press is handled and spoken
  // before a box opens or when the press is done, the cell first, then the distances, then
  // the title.
  struct DigNews {
    QString cell;
    QString distances;
    QString title;
  };
  void AnnounceDigNews();
  void Announce(const QString& text);

  void BuildMenu();
  void BuildClientArea();
  void ReadDecimalSeparator();
  void CommitData(QSessionManager& manager);
  QAction* LevelAction(LevelItem item) const;

  TSpiel game_;
  PointerPresence pointer_{this};
  QWidget* client_ = nullptr;
  QActionGroup* levelGroup_ = nullptr;
  std::array<QAction*, 6> levelActions_{};
  bool shownBefore_ = false;
  // The board's pictures at the device's size, made once for every cell.
  TScaledPicture truheScaled_;
  TScaledPicture maulwurfScaled_;
  // While a press on the board is handled: the dug cell and what is to be told of it.
  std::optional<QPoint> digCell_;
  QString digCellWordBefore_;
  DigNews digNews_;
};

// The main window, from the moment its creation begins until the program ends.
extern TSF* SF;

}  // namespace varudov

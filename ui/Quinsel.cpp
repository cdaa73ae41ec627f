#include "ui/Quinsel.h"

#include <QActionGroup>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QShortcut>
#include <QTimer>
#include <utility>
#if QT_CONFIG(sessionmanager)
#include <QSessionManager>
#endif

#include "platform/Workarounds.h"
#include "platform/accessibility/MenuItemDescription.h"
#include "platform/boxes/Application.h"
#include "platform/boxes/MessageDlg.h"
#include "platform/desktop/CentreOnScreen.h"
#include "platform/desktop/FixedSizeHints.h"
#include "platform/desktop/WindowOwner.h"
#include "platform/toolkit/Colors.h"
#include "platform/toolkit/DeviceLayout.h"
#include "ui/Info.h"
#include "ui/Regeln.h"

namespace varudov {

TSF* SF = nullptr;

namespace {

constexpr int kStatusBarHeight = 26;
constexpr int kBoardLeft = 16;
constexpr int kBoardTop = 16;
constexpr int kCellSize = 30;

QString FromUtf8(const std::string& text) {
  return QString::fromStdString(text);
}

}  // namespace

TSF::TSF(std::unique_ptr<Zufall> zufall, QWidget* parent)
    : QMainWindow(parent), game_(*this, std::move(zufall)) {
  SF = this;
  setWindowTitle(FromUtf8(game_.Titel()));
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint);
  // Work-around KeepUnmaximized: also where the title bar offers maximizing all the same.
  KeepUnmaximized(*this);
  BuildMenu();
  BuildClientArea();
  // A fixed frame: the window is exactly the menu bar above the client area.
  layout()->setSizeConstraint(QLayout::SetFixedSize);

  Uhr = new QTimer(this);
  Uhr->setInterval(500);
  connect(Uhr, &QTimer::timeout, this, Guard([this] { UhrTimer(); }));
  Uhr->start();

#if QT_CONFIG(sessionmanager)
  connect(qApp, &QGuiApplication::commitDataRequest, this, &TSF::CommitData);
#endif

  ReadDecimalSeparator();
  // A failed step (a picture that cannot be read) is shown; the window is still created and
  // plays, it only lacks what that step would give.
  Guarded([this] { FormCreate(); });
}

TSF::~TSF() {
  if (SF == this) SF = nullptr;
}

void TSF::BuildMenu() {
  MainMenu = menuBar();

  Spiel = MainMenu->addMenu(QStringLiteral("&Spiel"));
  Verstecken = Spiel->addAction(QStringLiteral("&Quinsel verstecken"));
  Spiel->addSeparator();
  Beenden = Spiel->addAction(QStringLiteral("&Beenden"));
  connect(Verstecken, &QAction::triggered, this, Guard([this] { VersteckenClick(); }));
  connect(Beenden, &QAction::triggered, this, Guard([this] { BeendenClick(); }));

  Level = MainMenu->addMenu(QStringLiteral("&Level"));
  levelGroup_ = new QActionGroup(this);
  levelGroup_->setExclusionPolicy(QActionGroup::ExclusionPolicy::Exclusive);
  for (std::size_t i = 0; i < Levels.size(); ++i) {
    QAction* item = Level->addAction(FromUtf8(Levels[i].caption));
    item->setCheckable(true);
    // A screen reader tells the level's digs with its caption.
    SetMenuItemDescription(*item, QStringLiteral("%1 Versuche").arg(Levels[i].maxVersuche));
    levelGroup_->addAction(item);
    levelActions_[i] = item;
    connect(item, &QAction::triggered, this, Guard([this, item] { LevelClick(item); }));
  }
  Level1 = levelActions_[0];
  Level2 = levelActions_[1];
  Level3 = levelActions_[2];
  Level4 = levelActions_[3];
  Level5 = levelActions_[4];
  Level6 = levelActions_[5];

  QMenu* hilfe = MainMenu->addMenu(QStringLiteral("&Hilfe"));
  QAction* regeln = hilfe->addAction(QStringLiteral("&Regeln"));
  hilfe->addSeparator();
  QAction* info = hilfe->addAction(QStringLiteral("&Info"));
  connect(regeln, &QAction::triggered, this, Guard([this] { RegelnClick(); }));
  connect(info, &QAction::triggered, this, Guard([this] { InfoClick(); }));

  // F10 opens the first menu, as in other desktop programs.
  auto* f10 = new QShortcut(QKeySequence(Qt::Key_F10), this);
  connect(f10, &QShortcut::activated, this,
          [this] { MainMenu->setActiveAction(Spiel->menuAction()); });
}

void TSF::BuildClientArea() {
  client_ = new QWidget(this);
  client_->setFixedSize(kClientWidth, kClientHeight);
  QPalette green = client_->palette();
  green.setColor(QPalette::Window, clGreen);
  client_->setPalette(green);
  client_->setAutoFillBackground(true);
  client_->setMouseTracking(true);
  client_->installEventFilter(this);
  setCentralWidget(client_);

  SpielFeld = new TStringGrid(Spalten, Zeilen, kCellSize, clLime, clSilver, client_);
  SpielFeld->move(kBoardLeft, kBoardTop);
  // The game's run-time checks surface here: their errors go to the error box at once.
  SpielFeld->OnMouseDown = Guard([this](Qt::MouseButton button, TShiftState shift, int x, int y) {
    SpielFeldMouseDown(button, shift, x, y);
  });
  SpielFeld->OnMouseMove =
      Guard([this](TShiftState shift, int x, int y) { SpielFeldMouseMove(shift, x, y); });
  SpielFeld->OnDrawCell = [this](QPainter& canvas, int col, int row, QRect rect) {
    SpielFeldDrawCell(canvas, col, row, rect);
  };
  // The content first: naming the board may already show it to a screen reader.
  SpielFeld->CellContent = [this](int col, int row) { return FromUtf8(game_.CellWord(col, row)); };
  SpielFeld->setAccessibleName(QStringLiteral("Spielfeld"));

  StatusBar = new TStatusBar(kStatusBarHeight, clRed, client_);
  StatusBar->setGeometry(0, kClientHeight - kStatusBarHeight, kClientWidth, kStatusBarHeight);
  StatusBar->AddPanel(230, QString::fromUtf8(StartText0));
  StatusBar->AddPanel(100, QString::fromUtf8(StartText1));
}

void TSF::FormCreate() {
  SpielFeld->SetSelection(-1, -1);  // no current cell, so none is marked
  game_.Start();  // seeds the generator; MaxVersuche 10; board and hiding disabled
  TruheBild = TBitmap();
  TruheBild.LoadFromFile(QStringLiteral("Truhe.bmp"));
  TruheBild.SetTransparent(true);
  MaulwurfBild = TBitmap();
  MaulwurfBild.LoadFromFile(QStringLiteral("Maulwurf.bmp"));
  MaulwurfBild.SetTransparent(true);
}

void TSF::ReadDecimalSeparator() {
  game_.SetDecimalSeparator(QLocale::system().decimalPoint().toStdString());
}

void TSF::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LocaleChange) ReadDecimalSeparator();
  QMainWindow::changeEvent(event);
}

bool TSF::eventFilter(QObject* watched, QEvent* event) {
  if (watched == client_ && event->type() == QEvent::MouseMove)
    Guarded([this] { FormMouseMove(); });
  return QMainWindow::eventFilter(watched, event);
}

void TSF::FormMouseMove() {
  game_.FormMouseMove();
}

void TSF::SpielFeldMouseDown(Qt::MouseButton, TShiftState Shift, int X, int Y) {
  int col = -1;
  int row = -1;
  SpielFeld->MouseToCell(X, Y, col, row);
  if (col >= 0 && row >= 0) {
    digCell_ = QPoint(col, row);
    digCellWordBefore_ = FromUtf8(game_.CellWord(col, row));
  }
  digNews_ = {};
  // A failed run-time check leaves through here too; what was gathered is told all the same.
  struct Done {
    TSF* window;
    ~Done() {
      window->AnnounceDigNews();
      window->digCell_.reset();
    }
  } done{this};
  game_.SpielFeldMouseDown(Shift, X, Y);
}

// Orca hears no new title and no changed cell or panel from Qt's own events (Orca 48 drops the
// title's change as unchanged): a dig's news are announced (Announcement.h).
void TSF::AnnounceDigNews() {
  const DigNews news = std::exchange(digNews_, {});
  Announce(news.cell);
  Announce(news.distances);
  Announce(news.title);
}

void TSF::Announce(const QString& text) {
  if (!text.isEmpty()) StatusBar->Announce(text);
}

void TSF::SpielFeldMouseMove(TShiftState, int X, int Y) {
  game_.SpielFeldMouseMove(X, Y);
}

void TSF::SpielFeldDrawCell(QPainter& canvas, int ACol, int ARow, QRect Rect) {
  const std::int32_t code = game_.Stand().Feld[ACol][ARow];
  if (code != Maulwurf && code != Fund) return;
  const TBitmap& picture = code == Maulwurf ? MaulwurfBild : TruheBild;
  // One size in every cell, from the scale alone (never from the cell, which may be a device
  // pixel wider than its neighbour), so that two moles show the same pixels.
  const QSize size(picture.Width(), picture.Height());
  (code == Maulwurf ? maulwurfScaled_ : truheScaled_)
      .Draw(canvas, picture, Rect.topLeft(),
            DevicePictureSize(canvas.device()->devicePixelRatioF(), size));
}

void TSF::VersteckenClick() {
  game_.VersteckenClick();
  // The new game is played on the board: it takes the keyboard, with no current cell, so that
  // the first arrow key starts at the first cell.
  SpielFeld->SetSelection(-1, -1);
  SpielFeld->setFocus(Qt::OtherFocusReason);
}

void TSF::LevelClick(QAction* Sender) {
  for (std::size_t i = 0; i < levelActions_.size(); ++i) {
    if (levelActions_[i] == Sender) game_.LevelClick(Levels[i].item);
  }
}

void TSF::BeendenClick() {
  close();
}

void TSF::RegelnClick() {
  if (RegelnBox) RegelnBox->ShowModal();
}

void TSF::InfoClick() {
  if (InfoBox) InfoBox->ShowModal();
}

void TSF::UhrTimer() {
  game_.UhrTimer([this] { return pointer_.Inside(); });
}

void TSF::FormCloseQuery(bool& CanClose) {
  CanClose = game_.FormCloseQuery();
}

void TSF::closeEvent(QCloseEvent* event) {
  bool CanClose = true;
  Guarded([&] { FormCloseQuery(CanClose); });
  event->setAccepted(CanClose);
}

void TSF::showEvent(QShowEvent* event) {
  // Centred on the screen when it is first shown; afterwards wherever the player put it.
  if (!shownBefore_) {
    shownBefore_ = true;
    AnnounceFixedSize(*this);
    CentreOnScreen(*this);
  }
  QMainWindow::showEvent(event);
}

void TSF::CommitData(QSessionManager& manager) {
#if QT_CONFIG(sessionmanager)
  if (!manager.allowsInteraction()) return;
  bool CanClose = true;
  FormCloseQuery(CanClose);
  manager.release();
  if (CanClose) {
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
  } else {
    manager.cancel();
  }
#else
  (void)manager;
#endif
}

// The window operations of the game.

void TSF::SetCaption(const std::string& text) {
  setWindowTitle(FromUtf8(text));
  // A new title is told as the level is chosen, as a game is hidden and as it ends; during a
  // dig it waits for the dig's other news.
  if (digCell_) {
    digNews_.title = windowTitle();
  } else {
    Announce(windowTitle());
  }
}

void TSF::SetStatusText0(const std::string& text) {
  StatusBar->SetPanelText(0, FromUtf8(text));
  if (digCell_) digNews_.distances = StatusBar->PanelText(0);
}

void TSF::SetStatusText1(const std::string& text) {
  StatusBar->SetPanelText(1, FromUtf8(text));
}

TModalResult TSF::MessageDlg(const std::string& text, TMsgDlgType kind, TMsgDlgButtons buttons,
                             int helpContext) {
  // The dig's news come before the box that ends the game.
  AnnounceDigNews();
  return varudov::MessageDlg(FromUtf8(text), kind, buttons, helpContext);
}

void TSF::RepaintBoard() {
  SpielFeld->Repaint();
  if (digCell_) {
    const QString word = FromUtf8(game_.CellWord(digCell_->x(), digCell_->y()));
    if (word != digCellWordBefore_) {
      digNews_.cell = word;
      digCellWordBefore_ = word;
    }
  }
}

void TSF::SetBoardEnabled(bool enabled) {
  SpielFeld->setEnabled(enabled);
}

void TSF::SetVersteckenEnabled(bool enabled) {
  Verstecken->setEnabled(enabled);
}

void TSF::SetLevelEnabled(bool enabled) {
  Level->menuAction()->setEnabled(enabled);
}

void TSF::SetLevelChecked(LevelItem item, bool checked) {
  LevelAction(item)->setChecked(checked);
}

QAction* TSF::LevelAction(LevelItem item) const {
  return levelActions_.at(static_cast<std::size_t>(item));
}

void TSF::MouseToCell(std::int32_t x, std::int32_t y, std::int32_t& col, std::int32_t& row) {
  SpielFeld->MouseToCell(x, y, col, row);
}

}  // namespace varudov

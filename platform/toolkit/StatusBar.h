// The status bar of fixed panels: a QStatusBar, which assistive tools see as a status bar,
// holding one QLabel a panel, which they read by its text and hear change (Qt's own
// accessible label). The panels' places and bevels stay ours:
// - QStatusBar lays out the widgets added to it itself, 2 px from the left and 3 px from the
//   top, 6 px apart: in a bar of 345 × 26, a label of 230 and a stretched one land at (2,3)
//   230 × 21 and (238,3) 107 × 21. The panels sit at (0,2) and (230,2), 24 high, 2 px apart,
//   the last one to the bar's right end; so the labels are plain children that the bar
//   places, and QStatusBar's own painting (its item frames, its size grip) is not used.
// - A QLabel's QFrame::Panel | Sunken bevel is these pixels at scale 1 but not at scale 2
//   (Bevel.h); the bar draws the lowered bevels under its labels with DrawBevel.
// - A text too wide for its panel is condensed, which QLabel does not do.
#pragma once

#include <QColor>
#include <QFont>
#include <QLabel>
#include <QStatusBar>
#include <QString>
#include <vector>

namespace varudov {

class TStatusBar : public QStatusBar {
  Q_OBJECT

 public:
  TStatusBar(int height, QColor background, QWidget* parent = nullptr);

  // Adds a panel of the given width (ignored for the last panel) and text.
  void AddPanel(int width, const QString& text);
  int PanelCount() const { return static_cast<int>(panels_.size()); }

  QString PanelText(int index) const;
  // Repaints the panel only when the text changes.
  void SetPanelText(int index, const QString& text);
  // The panel's rectangle inside the bar, bevel included; its label covers it.
  QRect PanelRect(int index) const;
  // The room the panel's text is drawn in, inside its bevel.
  QRect TextRect(int index) const;
  // The font the panel's text is drawn with: the bar's font, condensed as far as needed for a
  // text that would not fit its panel otherwise, so that no readout is cut off.
  QFont TextFont(int index) const;
  // The label that shows the panel's text.
  QLabel* PanelLabel(int index) const;
  // Has a screen reader speak `text` at once, as the bar's news (Announcement.h).
  void Announce(const QString& text);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  struct Panel {
    int width;
    QLabel* label;
  };
  const Panel& At(int index) const;
  void PlaceLabels();
  QFont FittingFont(const QString& text, int room) const;

  QColor background_;
  std::vector<Panel> panels_;
};

}  // namespace varudov

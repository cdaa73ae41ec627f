// A status bar of fixed panels with lowered bevels and left-aligned texts; the last panel
// reaches to the right end of the bar.
#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QWidget>
#include <vector>

namespace varudov {

class TStatusBar : public QWidget {
  Q_OBJECT

 public:
  TStatusBar(int height, QColor background, QWidget* parent = nullptr);

  // Adds a panel of the given width (ignored for the last panel) and text.
  void AddPanel(int width, const QString& text);
  int PanelCount() const { return static_cast<int>(panels_.size()); }

  QString PanelText(int index) const;
  // Repaints the bar only when the text changes.
  void SetPanelText(int index, const QString& text);
  // The panel's rectangle inside the bar, bevel included.
  QRect PanelRect(int index) const;
  // The room the panel's text is drawn in, inside its bevel.
  QRect TextRect(int index) const;
  // The font the panel's text is drawn with: the bar's font, condensed as far as needed for a
  // text that would not fit its panel otherwise, so that no readout is cut off.
  QFont TextFont(int index) const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  struct Panel {
    int width;
    QString text;
  };
  const Panel& At(int index) const;

  QColor background_;
  std::vector<Panel> panels_;
};

}  // namespace varudov

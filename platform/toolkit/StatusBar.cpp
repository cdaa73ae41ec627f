#include "platform/toolkit/StatusBar.h"

#include <QPainter>

#include "core/Laufzeitfehler.h"
#include "platform/toolkit/Bevel.h"
#include "platform/toolkit/Fonts.h"
#include "platform/accessibility/StatusBarAccessible.h"

namespace varudov {

namespace {

constexpr int kPanelGap = 2;           // between two panels
constexpr int kTopMargin = 2;          // above the panels
constexpr int kTextIndent = 2;         // from the bevel to the text
constexpr int kNarrowestStretch = 75;  // a panel text is condensed at most to this per cent

}  // namespace

TStatusBar::TStatusBar(int height, QColor background, QWidget* parent)
    : QWidget(parent), background_(background) {
  setFixedHeight(height);
  // The classic desktop status-bar font, narrow enough for four distances in the first panel.
  setFont(DesignFontInPoints(QStringLiteral("MS Sans Serif"), 8));
  setAttribute(Qt::WA_OpaquePaintEvent);
  setAttribute(Qt::WA_NoMousePropagation);
  InstallStatusBarAccessibility();
}

void TStatusBar::AddPanel(int width, const QString& text) {
  panels_.push_back({width, text});
  update();
}

const TStatusBar::Panel& TStatusBar::At(int index) const {
  return panels_.at(static_cast<std::size_t>(CheckedIndex(index, 0, PanelCount() - 1)));
}

QString TStatusBar::PanelText(int index) const {
  return At(index).text;
}

void TStatusBar::SetPanelText(int index, const QString& text) {
  (void)At(index);
  Panel& panel = panels_[static_cast<std::size_t>(index)];
  if (panel.text == text) return;
  panel.text = text;
  update(PanelRect(index));
  NotifyPanelTextChanged(*this, index);
}

QRect TStatusBar::PanelRect(int index) const {
  (void)At(index);
  int left = 0;
  for (int i = 0; i < index; ++i) left += panels_[static_cast<std::size_t>(i)].width;
  const bool last = index == PanelCount() - 1;
  const int right =
      last ? width() : left + panels_[static_cast<std::size_t>(index)].width - kPanelGap;
  return QRect(QPoint(left, kTopMargin), QPoint(right - 1, height() - 1));
}

QRect TStatusBar::TextRect(int index) const {
  return PanelRect(index).adjusted(kTextIndent, 1, -kTextIndent, -1);
}

QFont TStatusBar::TextFont(int index) const {
  QFont textFont = font();
  const int room = TextRect(index).width();
  const QString& text = At(index).text;
  for (int stretch = 99;
       QFontMetrics(textFont, this).horizontalAdvance(text) > room && stretch >= kNarrowestStretch;
       --stretch) {
    textFont.setStretch(stretch);
  }
  return textFont;
}

void TStatusBar::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), background_);
  for (int i = 0; i < PanelCount(); ++i) {
    const QRect r = PanelRect(i);
    DrawBevel(painter, r, kBevelShadow, kBevelHighlight);  // lowered
    painter.setPen(palette().color(QPalette::ButtonText));
    painter.setFont(TextFont(i));
    painter.drawText(TextRect(i), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     panels_[static_cast<std::size_t>(i)].text);
  }
}

}  // namespace varudov

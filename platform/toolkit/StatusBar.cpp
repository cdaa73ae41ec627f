#include "platform/toolkit/StatusBar.h"

#include <QPainter>
#include <QPalette>

#include "core/Laufzeitfehler.h"
#include "platform/accessibility/Announcement.h"
#include "platform/toolkit/Bevel.h"
#include "platform/toolkit/DevicePainting.h"
#include "platform/toolkit/Fonts.h"

namespace varudov {

namespace {

constexpr int kPanelGap = 2;           // between two panels
constexpr int kTopMargin = 2;          // above the panels
constexpr int kTextIndent = 2;         // from the bevel to the text
constexpr int kNarrowestStretch = 75;  // a panel text is condensed at most to this per cent

}  // namespace

TStatusBar::TStatusBar(int height, QColor background, QWidget* parent)
    : QStatusBar(parent), background_(background) {
  setSizeGripEnabled(false);
  setFixedHeight(height);
  // The classic desktop status-bar font, narrow enough for four distances in the first panel.
  setFont(DesignFontInPoints(QStringLiteral("MS Sans Serif"), 8));
  setAttribute(Qt::WA_OpaquePaintEvent);
  setAttribute(Qt::WA_NoMousePropagation);
  // The panels' labels write in the button-text colour of the classic status bar.
  QPalette palette = this->palette();
  palette.setColor(QPalette::WindowText, palette.color(QPalette::ButtonText));
  setPalette(palette);
}

void TStatusBar::AddPanel(int width, const QString& text) {
  auto* label = new QLabel(this);
  label->setTextFormat(Qt::PlainText);
  label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  // The bevel is the bar's; the label keeps the text inside it.
  label->setContentsMargins(kTextIndent, 1, kTextIndent, 1);
  label->setText(text);
  panels_.push_back({width, label});
  PlaceLabels();
  label->show();
  update();
}

const TStatusBar::Panel& TStatusBar::At(int index) const {
  return panels_.at(static_cast<std::size_t>(CheckedIndex(index, 0, PanelCount() - 1)));
}

QLabel* TStatusBar::PanelLabel(int index) const {
  return At(index).label;
}

QString TStatusBar::PanelText(int index) const {
  return At(index).label->text();
}

void TStatusBar::SetPanelText(int index, const QString& text) {
  QLabel* label = At(index).label;
  if (label->text() == text) return;
  // The font first, so that the label repaints once, with the text it now has.
  const QFont font = FittingFont(text, TextRect(index).width());
  if (label->font() != font) label->setFont(font);
  label->setText(text);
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
  return FittingFont(PanelText(index), TextRect(index).width());
}

QFont TStatusBar::FittingFont(const QString& text, int room) const {
  QFont textFont = font();
  for (int stretch = 99;
       QFontMetrics(textFont, this).horizontalAdvance(text) > room && stretch >= kNarrowestStretch;
       --stretch) {
    textFont.setStretch(stretch);
  }
  return textFont;
}

// Each label covers its panel and has the font its text fits with there.
void TStatusBar::PlaceLabels() {
  for (int i = 0; i < PanelCount(); ++i) {
    QLabel* label = panels_[static_cast<std::size_t>(i)].label;
    label->setGeometry(PanelRect(i));
    const QFont font = TextFont(i);
    if (label->font() != font) label->setFont(font);
  }
}

void TStatusBar::resizeEvent(QResizeEvent* event) {
  QStatusBar::resizeEvent(event);
  PlaceLabels();
}

void TStatusBar::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const DevicePlace place = PlaceOf(painter);
  UseDevicePixels(painter);
  painter.fillRect(place.Device(rect()), background_);
  const int line = DeviceLineWidth(place.scale);
  for (int i = 0; i < PanelCount(); ++i)  // lowered
    DrawBevel(painter, BevelRing(place.Device(PanelRect(i)), line), kBevelShadow, kBevelHighlight);
}

void TStatusBar::Announce(const QString& text) {
  varudov::Announce(*this, text);
}

}  // namespace varudov

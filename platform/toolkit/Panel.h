// A plain coloured panel with the two one-pixel bevels of a Windows panel, an outer and an
// inner one, each raised or lowered. It carries other controls; clicks on it stay with it.
// A QFrame (Box | Sunken, lineWidth 1) would draw the lowered-and-raised pair the same at
// scale 1 only; Bevel.h says where it differs at scale 2, so the panel draws its bevels.
#pragma once

#include <QColor>
#include <QWidget>

namespace varudov {

enum class TPanelBevel { bvNone, bvLowered, bvRaised };
using enum TPanelBevel;

class TPanel : public QWidget {
 public:
  TPanel(QColor colour, TPanelBevel outer, TPanelBevel inner, QWidget* parent);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  TPanelBevel outer_;
  TPanelBevel inner_;
};

}  // namespace varudov

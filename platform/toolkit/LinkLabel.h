// A label that works as a link. It is "hot" while the pointer is over it or it has the
// keyboard focus: becoming hot sends entered, ceasing to be sends left. A left click on it
// (pressed and released over it), or Return or Space while it has the focus, sends clicked.
// Tab reaches it; a click does not give it the focus. Assistive tools see a link with a
// press action that clicks it.
#pragma once

#include <QLabel>

namespace varudov {

class TLinkLabel : public QLabel {
  Q_OBJECT

 public:
  explicit TLinkLabel(QWidget* parent = nullptr);

  bool IsHot() const { return hot_; }

 public slots:
  // As a click on the label.
  void Click();

 signals:
  void entered();
  void left();
  void clicked();

 protected:
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void UpdateHot();

  bool pointerOver_ = false;
  bool pressed_ = false;  // the left button went down over the label
  bool hot_ = false;
};

}  // namespace varudov

#pragma once

#include <QLabel>

// A status bar pane that shows a name of the drawing: the current layer or
// linetype. A name may run to hundreds of characters; the pane asks for no
// more room than a name of kShownCharacters takes and shows a longer one
// cut short with a mark, so that the coordinates keep their room. Its
// text stays the whole name.
class NamePane : public QLabel {
 public:
  static constexpr int kShownCharacters = 20;

  explicit NamePane(QWidget* parent);
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;
  // The text as the pane draws it in the room it has.
  QString ShownText() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QSize Capped(QSize hint) const;
  // Inside the frame and the margin.
  QRect Room() const;
};

/*
 * Draws a label's text cut to the room it has and limits the width it asks of a layout. Both size
 * hints go through Capped, since an uncapped minimum would still let a long name push its
 * neighbours aside.
 */
#include "window/name_pane.h"

#include <QPainter>
#include <QStyle>
#include <algorithm>

NamePane::NamePane(QWidget* parent) : QLabel(parent) {}

QSize NamePane::Capped(QSize hint) const {
  // With an average character 7 pixels wide and no frame or margin, the limit is 140 pixels;
  // shorter names keep their own width.
  const int most = fontMetrics().averageCharWidth() * kShownCharacters + 2 * frameWidth() + 2 * margin();
  hint.setWidth(std::min(hint.width(), most));
  return hint;
}

QSize NamePane::sizeHint() const { return Capped(QLabel::sizeHint()); }

QSize NamePane::minimumSizeHint() const { return Capped(QLabel::minimumSizeHint()); }

QRect NamePane::Room() const { return contentsRect().adjusted(margin(), margin(), -margin(), -margin()); }

QString NamePane::ShownText() const { return fontMetrics().elidedText(text(), Qt::ElideRight, Room().width()); }

void NamePane::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  drawFrame(&painter);
  style()->drawItemText(&painter, Room(), static_cast<int>(alignment()), palette(), isEnabled(), ShownText(),
                        foregroundRole());
}

/*
 * Paints the program's icons in code, so that each size is drawn afresh and not scaled from a
 * picture. DrawnIcon looks a name up in kDrawings, and Paint makes a transparent pixmap, scales
 * the painter to the 16 unit grid and hands it to the drawing function found. The drawing
 * functions share that painter's pen and brush as they go, so the order of the calls decides both
 * colours and what covers what. Small helpers for pens, arrows, grips and common shapes keep the
 * drawings short. Painting pixmaps needs a running QGuiApplication, so icons can be asked for only
 * after it exists.
 */
#include "window/drawn_icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <cmath>
#include <numbers>

namespace {

// Every drawing works on a 16 by 16 grid, y down; the painter scales it.
// Black is what the command works on, blue what it makes, red what it
// takes away or marks.
const QColor kInk(0, 0, 0);
const QColor kMade(0, 84, 196);
const QColor kMark(200, 30, 30);

// Sets the pen and also clears the brush, so a fill has to be set after this call. The flat cap
// ends a line exactly at its coordinates.
void Pen(QPainter& p, const QColor& color, double width = 1.0, Qt::PenStyle style = Qt::SolidLine) {
  QPen pen(color, width, style, Qt::FlatCap, Qt::MiterJoin);
  // Qt measures dash patterns in pen widths: at width 1.2 the dashes are 2.4 units long and the
  // gaps 1.8.
  if (style != Qt::SolidLine) pen.setDashPattern({2.0, 1.5});
  p.setPen(pen);
  p.setBrush(Qt::NoBrush);
}

void Line(QPainter& p, double x1, double y1, double x2, double y2) { p.drawLine(QPointF(x1, y1), QPointF(x2, y2)); }

// A filled arrow head at the tip, pointing away from the tail.
void Head(QPainter& p, QPointF tail, QPointF tip, double size = 3.0) {
  // Tail and tip serve only for the direction; the tail need not lie on the line drawn.
  const double angle = std::atan2(tip.y() - tail.y(), tip.x() - tail.x());
  // In radians, about 26 degrees to each side. The size is the length of the slanted sides, so a
  // head of size 3 is 3 * cos(0.45) = 2.7 units deep.
  const double spread = 0.45;
  const QPointF a = tip - QPointF(std::cos(angle - spread), std::sin(angle - spread)) * size;
  const QPointF b = tip - QPointF(std::cos(angle + spread), std::sin(angle + spread)) * size;
  p.save();
  // The colour must be taken before the pen is switched off, as setPen(Qt::NoPen) replaces the
  // whole pen. Without an outline the head keeps its exact size.
  p.setBrush(p.pen().color());
  p.setPen(Qt::NoPen);
  p.drawPolygon(QPolygonF{tip, a, b});
  p.restore();
}

void Arrow(QPainter& p, QPointF tail, QPointF tip, double size = 3.0) {
  // The shaft stops 0.6 of the head's size before the tip, so its blunt end stays under the head:
  // from (8, 8) to (8, 1) with size 3 it ends at (8, 2.8). The division by the length requires
  // tail and tip to differ.
  p.drawLine(tail, tip - (tip - tail) / std::hypot(tip.x() - tail.x(), tip.y() - tail.y()) * (size * 0.6));
  Head(p, tail, tip, size);
}

// A little square grip, as a drawn object shows its defining points.
void Grip(QPainter& p, double x, double y) {
  // The caller's pen and brush come back afterwards, so a grip can be set between two strokes of a
  // drawing.
  p.save();
  p.setPen(Qt::NoPen);
  p.setBrush(kMade);
  p.drawRect(QRectF(x - 1.5, y - 1.5, 3, 3));
  p.restore();
}

// The lens has its centre at (6, 6) and radius 4.5; the zoom icons put their marks around that
// centre. The handle starts at 9.5, within the stroke of the rim, which crosses the diagonal at 6
// + 4.5 * 0.707 = 9.18.
void Magnifier(QPainter& p) {
  Pen(p, kInk, 1.4);
  p.drawEllipse(QRectF(1.5, 1.5, 9, 9));
  Pen(p, kInk, 2.2);
  Line(p, 9.5, 9.5, 14.5, 14.5);
  Pen(p, kInk);
}

// A sheet with its upper right corner folded over by 3 units, outlined in the caller's pen. Width
// and height must be more than 3.
void Page(QPainter& p, double x, double y, double w, double h) {
  const QPointF corner[] = {{x, y}, {x + w - 3, y}, {x + w, y + 3}, {x + w, y + h}, {x, y + h}};
  p.save();
  // The white fill hides what was drawn before, which makes the second sheet of CopyClip lie on
  // top of the first.
  p.setBrush(Qt::white);
  p.drawPolygon(corner, 5);
  p.restore();
  Line(p, x + w - 3, y, x + w - 3, y + 3);
  Line(p, x + w - 3, y + 3, x + w, y + 3);
}

// The front face is moved by (4, -4) to give the back edges. The polylines leave out the edges
// they share with the front, so no edge is stroked twice. Pen and brush are the caller's.
void Cube(QPainter& p) {
  p.drawRect(QRectF(2, 6, 8, 8));
  const QPointF top[] = {{2, 6}, {6, 2}, {14, 2}, {10, 6}};
  p.drawPolyline(top, 4);
  const QPointF side[] = {{14, 2}, {14, 10}, {10, 14}};
  p.drawPolyline(side, 3);
}

void New(QPainter& p) {
  Pen(p, kInk);
  Page(p, 3, 1, 10, 14);
  Pen(p, kMade, 1.4);
  Line(p, 10, 9, 15, 9);
  Line(p, 12.5, 6.5, 12.5, 11.5);
}
void Open(QPainter& p) {
  Pen(p, kInk);
  // The outline begins at the flap's corner (1, 13) and ends at (12, 7) on its upper edge, so the
  // two shapes close into one folder.
  const QPointF back[] = {{1, 13}, {1, 3}, {5, 3}, {6.5, 5}, {12, 5}, {12, 7}};
  p.drawPolyline(back, 6);
  const QPointF front[] = {{1, 13}, {4, 7}, {15, 7}, {12, 13}};
  p.setBrush(QColor(240, 200, 90));
  p.drawPolygon(front, 4);
}
void Save(QPainter& p) {
  Pen(p, kInk);
  const QPointF body[] = {{1.5, 1.5}, {12.5, 1.5}, {14.5, 3.5}, {14.5, 14.5}, {1.5, 14.5}};
  p.setBrush(kMade);
  p.drawPolygon(body, 5);
  // The white parts must follow the blue body, which would otherwise paint over them.
  p.setBrush(Qt::white);
  p.drawRect(QRectF(4, 1.5, 7, 4.5));
  p.drawRect(QRectF(3.5, 9, 9, 5.5));
}
void Plot(QPainter& p) {
  Pen(p, kInk);
  p.drawRect(QRectF(4.5, 1.5, 7, 4));
  p.setBrush(QColor(200, 200, 200));
  p.drawRect(QRectF(1.5, 5.5, 13, 6));
  // Drawn after the grey body, so that the sheet lies in front of it and sticks out below, down to
  // 14.5 against 11.5.
  p.setBrush(Qt::white);
  p.drawRect(QRectF(4.5, 9.5, 7, 5));
  Pen(p, kMade);
  Line(p, 5.5, 12, 10.5, 12);
}
void Cut(QPainter& p) {
  Pen(p, kInk, 1.2);
  Line(p, 4, 1, 10.5, 10);
  Line(p, 12, 1, 5.5, 10);
  Pen(p, kMark, 1.4);
  p.drawEllipse(QRectF(1.5, 10, 4.5, 4.5));
  p.drawEllipse(QRectF(10, 10, 4.5, 4.5));
}
void CopyClip(QPainter& p) {
  Pen(p, kInk);
  Page(p, 1.5, 1.5, 8, 10);
  Pen(p, kMade);
  Page(p, 6.5, 4.5, 8, 10);
}
void Paste(QPainter& p) {
  Pen(p, kInk);
  p.setBrush(QColor(200, 160, 100));
  p.drawRect(QRectF(1.5, 2.5, 10, 12));
  p.setBrush(QColor(200, 200, 200));
  p.drawRect(QRectF(4, 1, 5, 3));
  Pen(p, kMade);
  Page(p, 7.5, 6.5, 7, 8);
}
void Undo(QPainter& p) {
  Pen(p, kMade, 1.6);
  QPainterPath path(QPointF(13, 13));
  // The curve leaves its last control point in the direction (-4.5, 3.5), and the head points
  // along (-5, 4), nearly the same, so the head seems to continue the curve. The curve's end at
  // (4.5, 6.5) lies under the head.
  path.cubicTo(QPointF(15, 6), QPointF(9, 3), QPointF(4.5, 6.5));
  p.drawPath(path);
  Head(p, QPointF(7, 4.5), QPointF(2, 8.5), 4.5);
}
void Redo(QPainter& p) {
  // Mirrors what follows, x becoming 16 - x: the tip at x = 2 lands at 14. The translation has to
  // come first, or the picture would fall off the grid to the left. The painter stays mirrored on
  // return.
  p.translate(16, 0);
  p.scale(-1, 1);
  Undo(p);
}
void Pan(QPainter& p) {
  Pen(p, kInk, 1.2);
  Arrow(p, QPointF(8, 8), QPointF(8, 1));
  Arrow(p, QPointF(8, 8), QPointF(8, 15));
  Arrow(p, QPointF(8, 8), QPointF(1, 8));
  Arrow(p, QPointF(8, 8), QPointF(15, 8));
}
void Zoom(QPainter& p) {
  Magnifier(p);
  Pen(p, kMade, 1.2);
  Line(p, 4, 6, 8, 6);
  Line(p, 6, 4, 6, 8);
}
void ZoomWindow(QPainter& p) {
  Magnifier(p);
  Pen(p, kMade, 1.0);
  p.drawRect(QRectF(4, 4.5, 4, 3));
}
void ZoomExtents(QPainter& p) {
  Magnifier(p);
  Pen(p, kMade, 1.0);
  // Four open corners of a square from 3.5 to 8.5, centred in the lens.
  const QPointF corners[][3] = {{{3.5, 5}, {3.5, 3.5}, {5, 3.5}},
                                {{7, 3.5}, {8.5, 3.5}, {8.5, 5}},
                                {{8.5, 7}, {8.5, 8.5}, {7, 8.5}},
                                {{5, 8.5}, {3.5, 8.5}, {3.5, 7}}};
  for (const auto& corner : corners) p.drawPolyline(corner, 3);
}
void Redraw(QPainter& p) {
  Pen(p, kMade, 1.5);
  // drawArc takes sixteenths of a degree, counterclockwise from three o'clock, as a start and a
  // span. The arcs run from 20 to 160 and from 200 to 340 degrees, and the heads sit at their far
  // ends, so both turn counterclockwise.
  p.drawArc(QRectF(2.5, 2.5, 11, 11), 20 * 16, 140 * 16);
  p.drawArc(QRectF(2.5, 2.5, 11, 11), 200 * 16, 140 * 16);
  Head(p, QPointF(6, 2.5), QPointF(2.2, 5.5), 3.5);
  Head(p, QPointF(10, 13.5), QPointF(13.8, 10.5), 3.5);
}
void Layers(QPainter& p) {
  const QColor fills[] = {QColor(120, 170, 230), QColor(240, 200, 90), QColor(230, 120, 110)};
  for (int i = 0; i < 3; ++i) {
    // The lowest sheet is drawn first, with y at 10, then 6.5 and 3, so each later sheet covers
    // part of the one beneath.
    const double y = 10 - 3.5 * i;
    const QPointF sheet[] = {{1, y + 1.5}, {8, y - 1.5}, {15, y + 1.5}, {8, y + 4.5}};
    Pen(p, kInk);
    p.setBrush(fills[i]);
    p.drawPolygon(sheet, 4);
  }
}
void Colour(QPainter& p) {
  Pen(p, kInk);
  const QColor fills[] = {QColor(220, 40, 40), QColor(40, 170, 60), QColor(40, 90, 220), QColor(240, 210, 40)};
  for (int i = 0; i < 4; ++i) {
    p.setBrush(fills[i]);
    // The remainder picks the column and the quotient the row: the third square, i = 2, goes to
    // (1.5, 8.5).
    p.drawRect(QRectF(1.5 + 7 * (i % 2), 1.5 + 7 * (i / 2), 6, 6));
  }
}
void Linetypes(QPainter& p) {
  Pen(p, kInk, 1.4);
  Line(p, 1, 3.5, 15, 3.5);
  Pen(p, kInk, 1.4, Qt::DashLine);
  Line(p, 1, 8, 15, 8);
  // Pen knows a single dash pattern, so this one is built here. In pen widths of 1.4 the long dash
  // is 4.2 units and the dot 1.12.
  QPen dashDot(kMade, 1.4, Qt::CustomDashLine, Qt::FlatCap);
  dashDot.setDashPattern({3.0, 1.5, 0.8, 1.5});
  p.setPen(dashDot);
  Line(p, 1, 12.5, 15, 12.5);
}
void MatchProperties(QPainter& p) {
  Pen(p, kInk, 2.0);
  Line(p, 10, 6, 14.5, 1.5);
  Pen(p, kInk);
  p.setBrush(kMade);
  const QPointF bristles[] = {{8, 4}, {12, 8}, {6, 14}, {1, 14}, {2, 10}};
  p.drawPolygon(bristles, 5);
}

void DrawLine(QPainter& p) {
  Pen(p, kInk, 1.2);
  Line(p, 2.5, 13.5, 13.5, 2.5);
  Grip(p, 2.5, 13.5);
  Grip(p, 13.5, 2.5);
}
void DrawXLine(QPainter& p) {
  Pen(p, kInk, 1.2);
  // The line runs from edge to edge of the grid and so shows no ends; its middle, (8, 8), carries
  // the grip.
  Line(p, 0, 12, 16, 4);
  Grip(p, 8, 8);
}
void DrawPolyline(QPainter& p) {
  Pen(p, kInk, 1.6);
  const QPointF points[] = {{1.5, 13.5}, {1.5, 5}, {8, 5}, {8, 11}, {14.5, 11}, {14.5, 2}};
  p.drawPolyline(points, 6);
}
void DrawPolygon(QPainter& p) {
  Pen(p, kInk, 1.2);
  QPolygonF hexagon;
  for (int i = 0; i < 6; ++i) {
    const double angle = i * std::numbers::pi / 3;
    // Corners 60 degrees apart on a circle of radius 6.5, the first at (14.5, 8). drawPolygon
    // joins the last corner to the first.
    hexagon << QPointF(8 + 6.5 * std::cos(angle), 8 + 6.5 * std::sin(angle));
  }
  p.drawPolygon(hexagon);
  Grip(p, 8, 8);
}
void DrawRectangle(QPainter& p) {
  Pen(p, kInk, 1.2);
  p.drawRect(QRectF(2, 4, 12, 8));
  Grip(p, 2, 12);
  Grip(p, 14, 4);
}
void DrawArc(QPainter& p) {
  Pen(p, kInk, 1.2);
  // The upper half of a circle with centre (8, 9) and radius 6, with grips at both ends and at the
  // crown (8, 3).
  p.drawArc(QRectF(2, 3, 12, 12), 0, 180 * 16);
  Grip(p, 2, 9);
  Grip(p, 8, 3);
  Grip(p, 14, 9);
}
void DrawCircle(QPainter& p) {
  Pen(p, kInk, 1.2);
  p.drawEllipse(QRectF(2, 2, 12, 12));
  Grip(p, 8, 8);
}
void DrawEllipse(QPainter& p) {
  Pen(p, kInk, 1.2);
  p.drawEllipse(QRectF(1, 4, 14, 8));
  Grip(p, 8, 8);
}
void DrawSpline(QPainter& p) {
  Pen(p, kInk, 1.2);
  QPainterPath path(QPointF(1, 12));
  path.cubicTo(QPointF(5, 0), QPointF(10, 16), QPointF(15, 4));
  p.drawPath(path);
  // The end grips sit half a unit inside the curve's ends: centred on x = 1, a grip 3 units wide
  // would be cut off by the edge of the picture.
  Grip(p, 1.5, 12);
  Grip(p, 14.5, 4);
}
void InsertBlock(QPainter& p) {
  Pen(p, kInk);
  Cube(p);
  Pen(p, kMade, 1.4);
  Arrow(p, QPointF(15, 15), QPointF(8, 9), 4);
}
void MakeBlock(QPainter& p) {
  Pen(p, kInk);
  Cube(p);
  Pen(p, kMade, 1.2);
  Line(p, 4, 8, 8, 12);
  p.drawEllipse(QRectF(5, 8.5, 3, 3));
}
void DrawPoint(QPainter& p) {
  Pen(p, kInk);
  Line(p, 3, 8, 13, 8);
  Line(p, 8, 3, 8, 13);
  Pen(p, kMade, 1.2);
  p.drawEllipse(QRectF(5, 5, 6, 6));
  Grip(p, 8, 8);
}
void DrawHatch(QPainter& p) {
  Pen(p, kInk, 1.2);
  p.drawRect(QRectF(1.5, 1.5, 13, 13));
  p.save();
  // The hatch lines start outside the square, the first at x = -12, and the clip trims them to it.
  // The restore below lifts the clip again.
  p.setClipRect(QRectF(1.5, 1.5, 13, 13));
  Pen(p, kMade);
  // Each line rises 14 over a run of 14, hence 45 degrees, and lies 4 units to the right of the
  // one before.
  for (int i = -3; i < 5; ++i) Line(p, 4 * i, 16, 4 * i + 14, 2);
  p.restore();
}
void DrawText(QPainter& p) {
  Pen(p, kInk, 1.6);
  const QPointF letter[] = {{1, 12}, {4.5, 2}, {8, 12}};
  p.drawPolyline(letter, 3);
  Line(p, 2.5, 8.5, 6.5, 8.5);
  Pen(p, kMade, 1.2);
  Line(p, 10, 4, 15, 4);
  Line(p, 10, 8, 15, 8);
  Line(p, 10, 12, 15, 12);
}

void Erase(QPainter& p) {
  Pen(p, kInk, 1.2);
  p.drawRect(QRectF(2.5, 2.5, 8, 8));
  Pen(p, kMark, 2.0);
  Line(p, 6, 6, 14, 14);
  Line(p, 14, 6, 6, 14);
}
void Copy(QPainter& p) {
  Pen(p, kInk, 1.2);
  p.drawRect(QRectF(1.5, 1.5, 7, 7));
  Pen(p, kMade, 1.2);
  p.drawRect(QRectF(7.5, 7.5, 7, 7));
  // The grips mark the same corner of both squares, 6 units apart across and down.
  Grip(p, 1.5, 1.5);
  Grip(p, 7.5, 7.5);
}
void Mirror(QPainter& p) {
  Pen(p, kMark, 1.0, Qt::DashLine);
  Line(p, 8, 0.5, 8, 15.5);
  Pen(p, kInk, 1.2);
  const QPointF left[] = {{6, 3}, {1.5, 12}, {6, 12}};
  p.drawPolygon(left, 3);
  Pen(p, kMade, 1.2);
  // The left triangle reflected in the axis at x = 8: 6 becomes 10 and 1.5 becomes 14.5.
  const QPointF right[] = {{10, 3}, {14.5, 12}, {10, 12}};
  p.drawPolygon(right, 3);
}
void Offset(QPainter& p) {
  Pen(p, kInk, 1.2);
  p.drawArc(QRectF(1.5, 4, 13, 13), 0, 180 * 16);
  Pen(p, kMade, 1.2);
  // Both arcs share the centre (8, 10.5), with radii 6.5 and 3; the arrow below joins their crowns
  // at y = 4 and 7.5.
  p.drawArc(QRectF(5, 7.5, 6, 6), 0, 180 * 16);
  Pen(p, kMade, 1.0);
  Arrow(p, QPointF(8, 4), QPointF(8, 7.5), 2.5);
}
void Array(QPainter& p) {
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 3; ++column) {
      // With y down, row 2 is the bottom one, so the black original is the lower left square and
      // the other eight are its blue copies.
      Pen(p, row == 2 && column == 0 ? kInk : kMade, 1.0);
      p.drawRect(QRectF(1.5 + 5 * column, 1.5 + 5 * row, 3, 3));
    }
  }
}
void Move(QPainter& p) {
  Pen(p, kInk, 1.0, Qt::DashLine);
  p.drawRect(QRectF(1.5, 8.5, 6, 6));
  Pen(p, kMade, 1.2);
  p.drawRect(QRectF(8.5, 1.5, 6, 6));
  Pen(p, kInk, 1.2);
  // The arrow leaves the centre of the old place and stops just before the centre of the new one,
  // (11.5, 4.5).
  Arrow(p, QPointF(4.5, 11.5), QPointF(11, 5));
}
void Rotate(QPainter& p) {
  Pen(p, kInk, 1.2);
  Line(p, 3, 13, 14, 13);
  Pen(p, kMade, 1.2);
  Line(p, 3, 13, 11, 3);
  Pen(p, kInk);
  QPainterPath turn;
  // The box has its centre at (3, 13), where the two lines meet. Without this move arcTo would
  // first draw a line from the path's origin to the start of the arc. Path angles are whole
  // degrees, not the sixteenths of drawArc.
  turn.arcMoveTo(QRectF(-4, 6, 14, 14), 0);
  turn.arcTo(QRectF(-4, 6, 14, 14), 0, 45);
  p.drawPath(turn);
  Head(p, QPointF(9.8, 9.5), QPointF(8.5, 7.5), 3);
}
void Scale(QPainter& p) {
  Pen(p, kInk, 1.2);
  p.drawRect(QRectF(1.5, 8.5, 6, 6));
  Pen(p, kMade, 1.2);
  // Both squares share the lower left corner (1.5, 14.5), the point the scaling leaves in place.
  p.drawRect(QRectF(1.5, 1.5, 13, 13));
  Pen(p, kInk);
  Arrow(p, QPointF(7.5, 8.5), QPointF(12, 4));
}
void Stretch(QPainter& p) {
  Pen(p, kInk, 1.2);
  const QPointF kept[] = {{7, 4.5}, {1.5, 4.5}, {1.5, 11.5}, {7, 11.5}};
  p.drawPolyline(kept, 4);
  Pen(p, kMade, 1.2);
  // Both halves are open at x = 7, so they join into one outline with no line across it.
  const QPointF stretched[] = {{7, 4.5}, {14.5, 4.5}, {14.5, 11.5}, {7, 11.5}};
  p.drawPolyline(stretched, 4);
  Pen(p, kMark, 1.0, Qt::DashLine);
  p.drawRect(QRectF(9, 2, 6.5, 12));
}
void Trim(QPainter& p) {
  Pen(p, kInk, 1.4);
  Line(p, 9, 1, 9, 15);
  Line(p, 1, 8, 9, 8);
  Pen(p, kMark, 1.2, Qt::DashLine);
  Line(p, 9, 8, 15.5, 8);
  Pen(p, kMark, 1.2);
  Line(p, 11, 5, 14, 11);
}
void Extend(QPainter& p) {
  Pen(p, kInk, 1.4);
  Line(p, 14, 1, 14, 15);
  Line(p, 1, 8, 7, 8);
  Pen(p, kMade, 1.4);
  Arrow(p, QPointF(7, 8), QPointF(13.5, 8));
}
void Break(QPainter& p) {
  Pen(p, kInk, 1.4);
  Line(p, 1, 15, 6, 10);
  Line(p, 10, 6, 15, 1);
  Pen(p, kInk, 1.0, Qt::DashLine);
  Line(p, 6, 10, 10, 6);
  Pen(p, kMark, 1.4);
  // The red strokes cross the line at right angles, centred on the ends of the gap, (6, 10) and
  // (10, 6).
  Line(p, 4, 8, 8, 12);
  Line(p, 8, 4, 12, 8);
}
// Two edges cut back from the corner they met in, which shows dashed.
void CutCorner(QPainter& p, double cut) {
  // The cut is the grid coordinate where both edges end, not a length: 10 takes 10 - 1.5 = 8.5
  // units off each.
  Pen(p, kInk, 1.4);
  Line(p, 1.5, 14.5, 1.5, cut);
  Line(p, cut, 1.5, 14.5, 1.5);
  Pen(p, kInk, 1.0, Qt::DashLine);
  Line(p, 1.5, cut, 1.5, 1.5);
  Line(p, 1.5, 1.5, cut, 1.5);
  // Left set for the caller, which draws the new edge between the two ends with it.
  Pen(p, kMade, 1.4);
}
// The corner is cut back far, so that at 16 pixels the chamfer's straight
// bevel and the fillet's round, which bulges well past it towards the
// corner, tell apart.
void Chamfer(QPainter& p) {
  CutCorner(p, 10);
  Line(p, 1.5, 10, 10, 1.5);
}
void Fillet(QPainter& p) {
  CutCorner(p, 10);
  // A quarter circle with centre (10, 10) and radius 8.5, running from (10, 1.5) to (1.5, 10), so
  // it meets both cut edges smoothly. The box side of 17 is twice 8.5 and has to change together
  // with the cut.
  p.drawArc(QRectF(1.5, 1.5, 17, 17), 90 * 16, 90 * 16);
}
void Explode(QPainter& p) {
  Pen(p, kMade, 1.2);
  p.drawRect(QRectF(5.5, 5.5, 5, 5));
  Pen(p, kMark, 1.2);
  const QPointF rays[][2] = {{{4, 4}, {1, 1}}, {{12, 4}, {15, 1}}, {{4, 12}, {1, 15}}, {{12, 12}, {15, 15}},
                             {{8, 4}, {8, 0.5}}, {{8, 12}, {8, 15.5}}};
  for (const auto& ray : rays) Line(p, ray[0].x(), ray[0].y(), ray[1].x(), ray[1].y());
}

// A dimension line with a head at each end.
void DimensionLine(QPainter& p, QPointF from, QPointF to) {
  Pen(p, kMade, 1.0);
  p.drawLine(from, to);
  // Each head takes the other end as its tail, so both point outwards. Unlike in Arrow, the line
  // runs on to the tips.
  Head(p, to, from, 2.8);
  Head(p, from, to, 2.8);
}

void DimLinear(QPainter& p) {
  Pen(p, kInk);
  Line(p, 1.5, 4, 1.5, 15);
  Line(p, 14.5, 4, 14.5, 15);
  Line(p, 1.5, 14.5, 14.5, 14.5);
  DimensionLine(p, QPointF(1.5, 6.5), QPointF(14.5, 6.5));
}
void DimAligned(QPainter& p) {
  Pen(p, kInk);
  Line(p, 2, 15, 13, 4);
  Line(p, 2, 15, -0.5, 12.5);
  Line(p, 13, 4, 10.5, 1.5);
  // The measured line moved by (-1.5, -1.5); the extension lines go on to (-2.5, -2.5), a unit
  // further each way.
  DimensionLine(p, QPointF(0.5, 13.5), QPointF(11.5, 2.5));
}
void DimRadius(QPainter& p) {
  Pen(p, kInk, 1.2);
  // The second angle is a span, not an end: from -45 degrees it reaches 180.
  p.drawArc(QRectF(1, 1, 14, 14), -45 * 16, 225 * 16);
  Pen(p, kMade, 1.0);
  Line(p, 8, 8, 12.4, 3.6);
  // The tip touches the circle, whose point at 45 degrees is 8 + 7 * 0.707 = 12.95 across. The
  // line above stops short of it, under the head.
  Head(p, QPointF(8, 8), QPointF(12.9, 3.1), 3);
  Grip(p, 8, 8);
}
void DimDiameter(QPainter& p) {
  Pen(p, kInk, 1.2);
  p.drawEllipse(QRectF(1, 1, 14, 14));
  DimensionLine(p, QPointF(3.1, 12.9), QPointF(12.9, 3.1));
}
void DimAngular(QPainter& p) {
  Pen(p, kInk, 1.2);
  Line(p, 1.5, 14.5, 15, 14.5);
  Line(p, 1.5, 14.5, 11, 2);
  Pen(p, kMade, 1.0);
  // The arc is centred on (1.5, 14.5), where the two lines meet, with radius 10. The slanted line
  // rises 12.5 over 9.5, which is about 53 degrees.
  p.drawArc(QRectF(-8.5, 4.5, 20, 20), 0, 53 * 16);
  Head(p, QPointF(11.5, 11), QPointF(11.5, 14), 2.8);
  Head(p, QPointF(9.5, 9), QPointF(7.4, 6.5), 2.8);
}
void DimBaseline(QPainter& p) {
  Pen(p, kInk);
  Line(p, 1.5, 1, 1.5, 15);
  Line(p, 8, 9, 8, 15);
  Line(p, 14.5, 1, 14.5, 15);
  DimensionLine(p, QPointF(1.5, 11.5), QPointF(8, 11.5));
  // Both dimensions start from the same extension line at x = 1.5, whereas in DimContinue the
  // second starts where the first ends.
  DimensionLine(p, QPointF(1.5, 4.5), QPointF(14.5, 4.5));
}
void DimContinue(QPainter& p) {
  Pen(p, kInk);
  Line(p, 1.5, 4, 1.5, 15);
  Line(p, 8, 4, 8, 15);
  Line(p, 14.5, 4, 14.5, 15);
  DimensionLine(p, QPointF(1.5, 7.5), QPointF(8, 7.5));
  DimensionLine(p, QPointF(8, 7.5), QPointF(14.5, 7.5));
}
void Leader(QPainter& p) {
  Pen(p, kMade, 1.2);
  const QPointF path[] = {{2, 14}, {8, 6}, {10, 6}};
  p.drawPolyline(path, 3);
  // The tip lies a little past the line's start at (2, 14), so the blunt end of the line does not
  // show beyond the point.
  Head(p, QPointF(8, 6), QPointF(1.5, 14.6), 3.5);
  Pen(p, kInk, 1.2);
  Line(p, 11, 4, 15.5, 4);
  Line(p, 11, 7.5, 15.5, 7.5);
}
void DimStyle(QPainter& p) {
  Pen(p, kInk);
  Line(p, 1.5, 1, 1.5, 8);
  Line(p, 14.5, 1, 14.5, 8);
  DimensionLine(p, QPointF(1.5, 4), QPointF(14.5, 4));
  // DimensionLine leaves its blue pen set, so the black one has to be set again.
  Pen(p, kInk);
  p.setBrush(QColor(230, 230, 230));
  p.drawRect(QRectF(3.5, 9.5, 9, 5));
  Pen(p, kMade, 1.2);
  Line(p, 5, 12, 11, 12);
}
void Help(QPainter& p) {
  Pen(p, kMade, 1.2);
  p.setBrush(QColor(225, 235, 250));
  p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
  Pen(p, kMade, 1.8);
  QPainterPath hook;
  hook.arcMoveTo(QRectF(5.5, 3.5, 5, 5), 160);
  // A negative sweep goes clockwise: from 160 degrees over the top to -70, where the line down to
  // (8, 10) takes over.
  hook.arcTo(QRectF(5.5, 3.5, 5, 5), 160, -230);
  hook.lineTo(8, 10);
  p.drawPath(hook);
  Line(p, 8, 11.5, 8, 13);
}

// The program's own mark: a circle and a line with their grips on a blue
// ground; Support/desktop/kovra.svg draws the same for the desktop.
void Program(QPainter& p) {
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(29, 78, 137));
  p.drawRoundedRect(QRectF(0.5, 0.5, 15, 15), 3, 3);
  p.setPen(QPen(Qt::white, 1.4));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(QRectF(3, 3, 8, 8));
  p.drawLine(QPointF(3, 13), QPointF(13, 3));
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(247, 148, 29));
  // The squares mark both ends of the line and the circle's centre, (7, 7). Grip would not do
  // here, since it fills with its own blue.
  for (const QPointF& grip : {QPointF(3, 13), QPointF(13, 3), QPointF(7, 7)}) p.drawRect(QRectF(grip.x() - 1.5, grip.y() - 1.5, 3, 3));
}

// A drawing function gets a painter already scaled to the grid and sets the pens and brushes it
// needs itself.
struct IconDrawing {
  const char* name;
  void (*draw)(QPainter&);
};

// Searched from the top by DrawnIcon; a new icon needs its function above and a row here. Names
// are compared as Latin-1.
constexpr IconDrawing kDrawings[] = {
    {"ICON_NEW", New},
    {"ICON_OPEN", Open},
    {"ICON_SAVE", Save},
    {"ICON_PLOT", Plot},
    {"ICON_CUT", Cut},
    {"ICON_COPYCLIP", CopyClip},
    {"ICON_PASTE", Paste},
    {"ICON_UNDO", Undo},
    {"ICON_REDO", Redo},
    {"ICON_PAN", Pan},
    {"ICON_ZOOM", Zoom},
    {"ICON_ZOOM_WINDOW", ZoomWindow},
    {"ICON_ZOOM_EXTENTS", ZoomExtents},
    {"ICON_REDRAW", Redraw},
    {"ICON_LAYER", Layers},
    {"ICON_COLOR", Colour},
    {"ICON_LINETYPE", Linetypes},
    {"ICON_MATCHPROP", MatchProperties},
    {"ICON_LINE", DrawLine},
    {"ICON_XLINE", DrawXLine},
    {"ICON_PLINE", DrawPolyline},
    {"ICON_POLYGON", DrawPolygon},
    {"ICON_RECTANGLE", DrawRectangle},
    {"ICON_ARC", DrawArc},
    {"ICON_CIRCLE", DrawCircle},
    {"ICON_ELLIPSE", DrawEllipse},
    {"ICON_SPLINE", DrawSpline},
    {"ICON_INSERT", InsertBlock},
    {"ICON_BLOCK", MakeBlock},
    {"ICON_POINT", DrawPoint},
    {"ICON_HATCH", DrawHatch},
    {"ICON_TEXT", DrawText},
    {"ICON_ERASE", Erase},
    {"ICON_COPY", Copy},
    {"ICON_MIRROR", Mirror},
    {"ICON_OFFSET", Offset},
    {"ICON_ARRAY", Array},
    {"ICON_MOVE", Move},
    {"ICON_ROTATE", Rotate},
    {"ICON_SCALE", Scale},
    {"ICON_STRETCH", Stretch},
    {"ICON_TRIM", Trim},
    {"ICON_EXTEND", Extend},
    {"ICON_BREAK", Break},
    {"ICON_CHAMFER", Chamfer},
    {"ICON_FILLET", Fillet},
    {"ICON_EXPLODE", Explode},
    {"ICON_DIMLINEAR", DimLinear},
    {"ICON_DIMALIGNED", DimAligned},
    {"ICON_DIMRADIUS", DimRadius},
    {"ICON_DIMDIAMETER", DimDiameter},
    {"ICON_DIMANGULAR", DimAngular},
    {"ICON_DIMBASELINE", DimBaseline},
    {"ICON_DIMCONTINUE", DimContinue},
    {"ICON_LEADER", Leader},
    {"ICON_DIMSTYLE", DimStyle},
    {"ICON_HELP", Help},
    {"ICON_ABOUT", Program},
};

QPixmap Paint(QSize size, void (*draw)(QPainter&)) {
  QPixmap pixmap(size);
  // A new pixmap's content is undefined until filled; the transparent ground lets the button show
  // through.
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  // The divisor is a double so that 24 pixels give a scale of 1.5 and not 1. Pen widths scale as
  // well, and a size that is not square stretches the drawing.
  painter.scale(size.width() / 16.0, size.height() / 16.0);
  draw(painter);
  return pixmap;
}

}  // namespace

// The name matches in upper or lower case. An unknown name gives a null icon, which the caller can
// tell by isNull().
QIcon DrawnIcon(const QString& name, QSize size) {
  for (const IconDrawing& entry : kDrawings) {
    if (name.compare(QLatin1String(entry.name), Qt::CaseInsensitive) != 0) continue;
    QIcon icon(Paint(size, entry.draw));
    // The same drawing at the other button size, for a toolbar switched
    // between small and large buttons.
    for (const int side : {16, 24, 32}) icon.addPixmap(Paint(QSize(side, side), entry.draw));
    return icon;
  }
  return {};
}

// Every call paints all the sizes anew, as nothing is cached. At 256 pixels a grid unit is 16
// pixels, so the mark stays sharp.
QIcon ProgramIcon() {
  QIcon icon;
  for (const int side : {16, 24, 32, 48, 64, 128, 256}) icon.addPixmap(Paint(QSize(side, side), Program));
  return icon;
}

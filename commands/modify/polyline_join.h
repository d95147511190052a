#pragma once

#include <vector>

class FcEntity;
class FcPolyline;

// Joining lines, arcs and open polylines to the ends of a polyline, as
// PEdit's Join does. A fitted polyline joins as the curve it draws, its
// fitted points; a closed piece, or an arc of a whole turn, has no free end
// and joins nothing.

// Joins the piece to the end of the polyline it touches (within 1e-7),
// continuing the polyline in its direction; the number of segments added,
// 0 when it touches no end or cannot be joined.
int JoinPiece(FcPolyline& polyline, const FcEntity& piece);

// Joins piece after piece: each time the first of the pieces, in their
// order, that touches an end of the polyline as it has grown, until none
// touches. The pieces joined go to joined in the order they were joined;
// they themselves are left as they are. The number of segments added.
int JoinPieces(FcPolyline& polyline, const std::vector<FcEntity*>& pieces, std::vector<FcEntity*>& joined);

#include "database/graph.h"
#include "shell/view_core.h"

bool CChildView::AnswerClick(int keyState, FcPoint2d point) {
  if (!IsWaitingForInput()) return false;
  const std::int32_t kind = request_.requestKind;
  const bool textLine = kind == kRequestTextLine;
  if (!textLine && frame_.HasTypedInput()) return false;
  if (!textLine && kind != kRequestPoint && kind != kRequestPointOrObjects) return false;
  // Point filters belong to the crosshair; a pick cursor takes the click
  // as it is.
  if (request_.cursorMode == kCursorPoint && !ApplyPointFilter(*this, point)) return true;
  Drawing().GetSysVars().SetLastPoint(point);
  request_.answerPoint = point;
  request_.answerText.clear();
  if (textLine) {
    // The line typed so far is kept: it is committed, and the command
    // places it before it goes on at the point.
    std::string typed;
    frame_.EchoCommandText(typed);
    request_.answerText = DrawingText(typed);
  }
  request_.pickKeyState = keyState;
  request_.answerKind = kAnswerPoint;
  MarkAnswered();
  return true;
}

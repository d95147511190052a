/*
 * Asks for the current color as a number or one of two keywords, repeating the prompt until the
 * answer is usable or the input ends otherwise. Both special colors are ordinary numbers at the
 * ends of the accepted range, so keywords and integers lead to the same setter.
 */
#include <string>

#include "commands/settings/settings_commands.h"
#include "commands/settings/variable_answers.h"
#include "core/resbuf.h"
#include "core/value_format.h"
#include "database/draw_sink.h"
#include "database/graph.h"
#include "database/object.h"
#include "platform/frame_link.h"
#include "shell/input_request.h"

namespace {

constexpr const char* kCeColorVariable = "cecolor";
constexpr int kByBlock = 0;

std::string ColorName(int color) {
  if (color == kColorByLayer) return "ByLayer";
  if (color == kByBlock) return "ByBlock";
  return IntToString(color);
}

}  // namespace

int CmdCeColor() {
  FcGraph* graph = CurrentGraph();
  if (graph == nullptr) return kStatusDone;
  const std::string prompt = "New value for CECOLOR <\"" + ColorName(ShortSysVar(*graph, kCeColorVariable)) + "\">";
  for (;;) {
    SetKeywords("BYLayer BYBlock", 0);
    int color = 0;
    std::string text;
    const int status = GetInteger(prompt, color, text);
    if (status == FC_INPUT_KEYWORD) {
      // Only two keywords are offered, so one that is not BYLayer must be BYBlock.
      SetCurrentColor(*graph, EqualsNoCase(text, "BYLayer") ? kColorByLayer : kByBlock);
      return kStatusDone;
    }
    if (status != FC_INPUT_OK) return kStatusDone;
    // An entry such as 300 falls through to the message and is asked for again.
    if (color >= kByBlock && color <= kColorByLayer) {
      SetCurrentColor(*graph, color);
      return kStatusDone;
    }
    PrintMessage("Requires an integer between 0 and 256, or BYLayer or BYBlock.");
  }
}

#include "files/dwg_cut_message.h"

namespace {

// A box taller than the screen hides its button; the history names every
// value.
constexpr std::size_t kNamedInBox = 5;

}  // namespace

std::string DwgCutMessage(const std::vector<FcDwgCut>& cuts) {
  std::string message = "The DWG file does not hold all of the drawing:";
  for (std::size_t i = 0; i < cuts.size() && i < kNamedInBox; ++i) {
    message += "\n\n" + cuts[i].told;
    if (!cuts[i].start.empty()) message += " It begins \"" + cuts[i].start + "\".";
  }
  if (cuts.size() > kNamedInBox) {
    message += "\n\n" + std::to_string(cuts.size() - kNamedInBox) + " more are named in the command history.";
  }
  message += "\n\nA DXF file holds all of it.";
  return message;
}

/*
 * Asks for the cloud's arc lengths and style and saves the answers in the program settings.
 * Lengths are multiplied by the drawing's scale for the prompts and divided by it again before
 * they are stored. Both lengths are written together once the second is accepted, so leaving at
 * either prompt changes neither.
 */
#include "commands/draw/revcloud_prompts.h"

#include <string>

#include "commands/draw/revcloud_settings.h"
#include "core/value_format.h"
#include "database/graph.h"
#include "platform/frame_link.h"
#include "platform/program_settings.h"
#include "shell/application_link.h"
#include "shell/input_request.h"

namespace {

constexpr std::int32_t kPositiveOnly = kInputRefuseZero | kInputRefuseNegative;

// A positive distance, Enter giving the default; the prompt's status.
int AskLength(const std::string& prompt, int decimals, double fallback, double& length) {
  SetKeywords("", kPositiveOnly);
  std::string text;
  // The decimals affect only the default as shown; Enter returns the fallback itself, unrounded.
  const int status = GetDistance(nullptr, prompt + " <" + FormatDecimal(decimals, fallback) + ">", length, text);
  if (status == FC_INPUT_NONE) length = fallback;
  return status;
}

}  // namespace

// A maximum below the minimum is asked again whether the minimum was
// typed or taken with Enter: storing it would leave the settings with a
// maximum below their minimum.
int PromptRevCloudArcLengths(int decimals) {
  FcGraph* graph = CurrentGraph();
  if (graph == nullptr) return FC_INPUT_CANCEL;
  const double scale = RevCloudScale(*graph);
  const double stored = ReadProgramSetting(&ProgramSettings::rev_cloud).min_arc_length;
  double minimum = 0.0;
  int status = AskLength("Specify minimum length of arc", decimals, stored * scale, minimum);
  if (status != FC_INPUT_OK && status != FC_INPUT_NONE) return status;
  double maximum = 0.0;
  while (true) {
    // The default is the minimum just given, not the stored maximum, so Enter passes the check
    // below.
    status = AskLength("Specify maximum length of arc", decimals, minimum, maximum);
    if (status != FC_INPUT_OK && status != FC_INPUT_NONE) return status;
    if (maximum >= minimum) break;
    PrintMessage("Maximum arc length must be equal or greater than the minimum arc length.");
  }
  UpdateProgramSetting(&ProgramSettings::rev_cloud, [&](RevCloudSettings& settings) {
    // With a scale of 2, a typed 3 is stored as 1.5 and is shown as 3 again while the scale stays
    // the same.
    settings.min_arc_length = minimum / scale;
    settings.max_arc_length = maximum / scale;
  });
  StoreAcceptedProgramSettings();
  return FC_INPUT_OK;
}

int PromptRevCloudStyle() {
  SetKeywords("Normal Calligraphy", 0);
  std::string keyword;
  std::string text;
  const int status = GetKeyword("Select arc style [Normal/Calligraphy] <Normal>", keyword, text);
  if (status != FC_INPUT_OK && status != FC_INPUT_NONE) return status;
  // Enter means Normal even when Calligraphy is the stored style, since the prompt does not offer
  // the stored value as its default.
  const int style = status == FC_INPUT_OK && keyword == "Calligraphy" ? 1 : 0;
  UpdateProgramSetting(&ProgramSettings::rev_cloud, [style](RevCloudSettings& settings) { settings.style = style; });
  StoreAcceptedProgramSettings();
  return FC_INPUT_OK;
}

#include "commands/dialogs/dialog_text.h"

#include "database/graph.h"
#include "database/shown_text.h"
#include "platform/code_page_conversion.h"

std::string DialogText(const FcGraph& graph, std::string_view stored) { return ShownText(graph, stored); }

std::string DrawingText(const FcGraph& graph, std::string_view shown) {
  return Utf8ToCodePage(shown, graph.GetSysVars().dwgcodepage);
}

std::string DialogText(const FcGraph* graph, std::string_view stored) { return ShownText(graph, stored); }

std::string DrawingText(const FcGraph* graph, std::string_view shown) {
  return graph != nullptr ? DrawingText(*graph, shown) : std::string(shown);
}

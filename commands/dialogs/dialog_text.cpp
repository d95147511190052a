#include "commands/dialogs/dialog_text.h"

#include "database/graph.h"
#include "platform/code_page_conversion.h"

std::string DialogText(const FcGraph& graph, std::string_view stored) {
  return CodePageToUtf8(stored, graph.GetSysVars().dwgcodepage);
}

std::string DrawingText(const FcGraph& graph, std::string_view shown) {
  return Utf8ToCodePage(shown, graph.GetSysVars().dwgcodepage);
}

std::string DialogText(const FcGraph* graph, std::string_view stored) {
  return graph != nullptr ? DialogText(*graph, stored) : std::string(stored);
}

std::string DrawingText(const FcGraph* graph, std::string_view shown) {
  return graph != nullptr ? DrawingText(*graph, shown) : std::string(shown);
}

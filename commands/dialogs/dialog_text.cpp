#include "commands/dialogs/dialog_text.h"

#include "database/graph.h"
#include "database/shown_text.h"
#include "platform/code_page_conversion.h"

std::string DialogText(const FcGraph& graph, std::string_view stored) { return ShownText(graph, stored); }

std::string DrawingText(const FcGraph& graph, std::string_view shown) { return StoredText(graph, shown); }

std::string DialogText(const FcGraph* graph, std::string_view stored) { return ShownText(graph, stored); }

std::string DrawingText(const FcGraph* graph, std::string_view shown) {
  return graph != nullptr ? DrawingText(*graph, shown) : std::string(shown);
}

std::string DialogContents(const FcGraph& graph, std::string_view stored) {
  return Utf8WithEscapedLetters(ShownText(graph, stored));
}

std::string DialogContents(const FcGraph* graph, std::string_view stored) {
  return Utf8WithEscapedLetters(ShownText(graph, stored));
}

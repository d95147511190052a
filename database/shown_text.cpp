#include "database/shown_text.h"

#include "database/graph.h"
#include "platform/code_page_conversion.h"

std::string ShownText(const FcGraph& graph, std::string_view stored) {
  return CodePageToUtf8(stored, graph.GetSysVars().dwgcodepage);
}

std::string StoredText(const FcGraph& graph, std::string_view shown) {
  return Utf8ToCodePage(shown, graph.GetSysVars().dwgcodepage);
}

std::string ShownText(const FcGraph* graph, std::string_view stored) {
  return graph != nullptr ? ShownText(*graph, stored) : std::string(stored);
}

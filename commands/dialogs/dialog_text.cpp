/*
 * Routes text between the drawing's form and the dialogs' form: the Dialog functions lead to
 * ShownText or ShownContents, the Drawing functions to StoredText. The pointer form of DrawingText
 * handles a missing drawing itself.
 */
#include "commands/dialogs/dialog_text.h"

#include "database/fixed_text.h"
#include "database/graph.h"
#include "database/shown_text.h"

std::string DialogText(const FcGraph& graph, std::string_view stored) { return ShownText(graph, stored); }

std::string DrawingText(const FcGraph& graph, std::string_view shown) { return StoredText(graph, shown); }

std::string DialogText(const FcGraph* graph, std::string_view stored) { return ShownText(graph, stored); }

std::string DrawingText(const FcGraph* graph, std::string_view shown) {
  return graph != nullptr ? DrawingText(*graph, shown) : std::string(shown);
}

std::string DrawingName(const FcGraph* graph, std::string_view shown) {
  const int page = graph != nullptr ? graph->GetSysVars().dwgcodepage : kDefaultCodePage;
  // The cut comes after the conversion because the field limits the stored bytes, and a letter may
  // take a different number of them there than in UTF-8.
  return std::string(FcFixedText::Fit(DrawingText(graph, shown), page));
}

std::string DialogContents(const FcGraph& graph, std::string_view stored) { return ShownContents(graph, stored); }

std::string DialogContents(const FcGraph* graph, std::string_view stored) { return ShownContents(graph, stored); }

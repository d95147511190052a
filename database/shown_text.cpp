/*
 * Converts text between a drawing's stored code page bytes and the UTF-8 shown to users or used on
 * disk. Showing decodes the page first and then turns escapes into letters; the way back is a
 * single conversion call. Names and contents go by the dwgcodepage variable, file paths by
 * GetNamesCodePage.
 */
#include "database/shown_text.h"

#include "core/code_pages.h"
#include "database/graph.h"
#include "platform/code_page_conversion.h"

std::string ShownText(const FcGraph& graph, std::string_view stored) {
  const int page = graph.GetSysVars().dwgcodepage;
  return Utf8WithEscapedLetters(CodePageToUtf8(stored, page), page);
}

std::string ShownText(const FcGraph* graph, std::string_view stored) {
  return graph != nullptr ? ShownText(*graph, stored) : std::string(stored);
}

std::string ShownContents(const FcGraph& graph, std::string_view stored) {
  return Utf8WithEscapedLetters(CodePageToUtf8(stored, graph.GetSysVars().dwgcodepage));
}

std::string ShownContents(const FcGraph* graph, std::string_view stored) {
  return graph != nullptr ? ShownContents(*graph, stored) : Utf8WithEscapedLetters(stored);
}

std::string StoredText(const FcGraph& graph, std::string_view shown) {
  return Utf8ToCodePage(shown, graph.GetSysVars().dwgcodepage);
}

std::string DiskPath(const FcGraph* graph, std::string_view stored) {
  if (graph == nullptr) return std::string(stored);
  return Utf8WithEscapedLetters(CodePageToUtf8(stored, graph->GetNamesCodePage()));
}

std::string StoredFileText(const FcGraph* graph, std::string_view fileText) {
  // Only text recognised as UTF-8 with letters is converted; anything else is returned byte for
  // byte.
  if (graph == nullptr || FormAsUtf8(fileText) != Utf8Form::kUtf8WithLetters) return std::string(fileText);
  return StoredText(*graph, fileText);
}

std::string StoredPath(const FcGraph* graph, std::string_view onDisk) {
  return graph != nullptr ? Utf8ToCodePage(onDisk, graph->GetNamesCodePage()) : std::string(onDisk);
}

std::string ShownStart(const FcGraph* graph, std::string_view stored) {
  constexpr std::size_t kCharacters = 40;
  // Only the start of a long text is turned: a letter stored takes at most
  // the seven bytes of its escape.
  constexpr std::size_t kStoredBytes = kCharacters * 8;
  const std::string shown = ShownContents(graph, stored.substr(0, kStoredBytes));
  std::size_t end = 0;
  for (std::size_t count = 0; end < shown.size() && count < kCharacters; ++count) {
    // For a two-byte letter C3 A9, this passes C3 and the loop below passes A9, so it counts once.
    ++end;
    while (end < shown.size() && (static_cast<unsigned char>(shown[end]) & 0xC0) == 0x80) ++end;
  }
  // Reaching the end of shown is not enough: when stored ran past 320 bytes, more text follows and
  // the dots are still due.
  if (end == shown.size() && stored.size() <= kStoredBytes) return shown;
  return shown.substr(0, end) + "...";
}

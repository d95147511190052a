/*
 * Converts a drawing's texts between code pages as a filer reads them.
 */
#include "files/text_code_page_on_read.h"

#include "core/code_pages.h"
#include "database/graph.h"
#include "filers/filer.h"

void TranscodeTextsFromHere(const FcGraph& graph, FcFiler& filer, bool textsInUtf8) {
  const int own = graph.GetSysVars().dwgcodepage;
  const int into = graph.GetTextCodePageOnRead();
  filer.TranscodeTexts(textsInUtf8 ? kUtf8CodePage : own, into != 0 ? into : own);
}

void TakeTextCodePageOnRead(FcGraph& graph) {
  const int into = graph.GetTextCodePageOnRead();
  // Set only after reading: any earlier, it would pass for the page the file's texts are in.
  if (into != 0) graph.GetSysVars().SetCodePage(into);
}

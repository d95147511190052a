/*
 * Keeps an entity's style pointer and handle in step: the binding calls look a style up by handle
 * or name, fall back on the drawing's current one and store both through Set.
 */
#include "entities/dimensions/dim_style_binding.h"

#include "database/dim_style.h"
#include "database/entity.h"
#include "database/file_named_records.h"
#include "database/graph.h"
#include "filers/filer.h"

void FcDimStyleBinding::Set(FcDimStyle* record) {
  style = record;
  handle = record != nullptr ? record->GetHandle() : 0;
}

FcDimStyle* FcDimStyleBinding::Resolve(const FcEntity& entity) {
  if (style != nullptr) return style;
  FcGraph* graph = OwnerGraphOf(entity);
  if (graph == nullptr) return nullptr;
  FcDimStyle* found = handle != 0 ? graph->GetDimStyleList().FindByHandle(handle) : nullptr;
  // An unknown handle is replaced by the current style's, so the lookup is not repeated.
  Set(found != nullptr ? found : graph->GetCurrentDimStyle());
  return style;
}

bool FcDimStyleBinding::BindByHandle(FcGraph* graph, FcHandle styleHandle) {
  if (graph == nullptr) return false;
  FcDimStyle* found = graph->GetDimStyleList().FindByHandle(styleHandle);
  if (found == nullptr) found = graph->GetCurrentDimStyle();
  // On failure the earlier binding stays.
  if (found == nullptr) return false;
  Set(found);
  return true;
}

void FcDimStyleBinding::BindByName(FcFiler& filer, std::string_view name) {
  const FcGraph* graph = filer.GetGraph();
  if (graph == nullptr) return;
  FcDimStyle* found = DimStyleNamedInFile(filer, name);
  Set(found != nullptr ? found : graph->GetCurrentDimStyle());
}

void FcDimStyleBinding::RefreshHandle() {
  // Without a bound record the handle is kept, as Resolve still needs it.
  if (style != nullptr) handle = style->GetHandle();
}

void FcDimStyleBinding::BindLike(const FcDimStyle* theirs, FcGraph& target) {
  // Matched by name, since handles hold only within their own drawing.
  FcDimStyle* ours = theirs != nullptr ? target.GetDimStyleList().Find(theirs->GetName()) : nullptr;
  Set(ours != nullptr ? ours : target.GetCurrentDimStyle());
}

/*
 * Tests an entity against the type, layer, linetype and colour lists in turn and refuses it at the
 * first that fails. Names are folded the same way when added and when looked up, so both sides
 * agree on what is equal. FcTypeFilterScope lends the drawing a filter of its own for its
 * lifetime, so nested scopes must end in reverse order.
 */
#include "shell/entity_select_filter.h"

#include <algorithm>

#include "database/entity.h"
#include "database/graph.h"
#include "database/layer.h"
#include "database/linetype.h"
#include "database/linetype_name.h"
#include "database/record_name_index.h"
#include "database/symbol_list.h"

namespace {

// Both polyline forms answer to one type name.
std::string TypeKey(std::string_view name) {
  // Applied to both the listed name and the entity's record name, so a filter given "POLYLINE"
  // holds "lwpolyline" and matches either form.
  if (EqualsNoCaseMultibyte(name, "polyline")) return "lwpolyline";
  return std::string(name);
}

}  // namespace

// Names compare as EqualsNoCaseMultibyte compares them in its default code
// page; folded once, each look-up is one hash.
std::string FcEntSelectFilter::Key(std::string_view name) const {
  ++nameWork_;
  return FoldedName(name, kDefaultCodePage);
}

bool FcEntSelectFilter::AddName(NameList& list, std::string_view name) {
  // The key set decides what is a duplicate, while names keeps the first spelling: after "WALLS",
  // adding "Walls" returns false and the list still shows "WALLS".
  if (!list.keys.insert(Key(name)).second) return false;
  list.names.emplace_back(name);
  return true;
}

bool FcEntSelectFilter::Listed(const NameList& list, std::string_view name) const {
  return list.keys.contains(Key(name));
}

bool FcEntSelectFilter::Accepts(const FcEntity* entity) const {
  if (entity == nullptr) return false;
  if (!types_.names.empty() && !Listed(types_, TypeKey(entity->GetRecordName()))) return false;
  if (!layers_.names.empty()) {
    const FcLayer* layer = entity->GetLayer();
    // Once a layer is listed, an entity without one is refused.
    if (layer == nullptr || !Listed(layers_, layer->GetName())) return false;
  }
  if (!linetypes_.names.empty() && !Listed(linetypes_, LinetypeNameOf(entity->GetLinetype()))) return false;
  if (!colors_.empty() && std::ranges::find(colors_, entity->GetColor()) == colors_.end()) return false;
  return true;
}

void FcEntSelectFilter::CopyFrom(const FcSelectFilter& other) {
  if (&other == this) return;
  // Clearing comes after the self check, which keeps a filter copied onto itself intact, and
  // before the cast, so a filter of another kind leaves four empty lists.
  Clear();
  const auto* same = dynamic_cast<const FcEntSelectFilter*>(&other);
  if (same == nullptr) return;
  types_ = same->types_;
  layers_ = same->layers_;
  linetypes_ = same->linetypes_;
  colors_ = same->colors_;
}

FcTypeFilterScope::FcTypeFilterScope(FcGraph& graph, std::initializer_list<std::string_view> types)
    : graph_(graph), previous_(graph.GetSelectFilter()) {
  for (std::string_view type : types) filter_.AddType(type);
  graph_.SetSelectFilter(&filter_);
}

// The drawing was given the address of filter_, which ends with this scope, so the earlier pointer
// must go back here.
FcTypeFilterScope::~FcTypeFilterScope() { graph_.SetSelectFilter(previous_); }

bool FcEntSelectFilter::AddType(std::string_view name) { return AddName(types_, TypeKey(name)); }

bool FcEntSelectFilter::AddLayer(std::string_view name) { return AddName(layers_, name); }

bool FcEntSelectFilter::AddLinetype(std::string_view name) { return AddName(linetypes_, name); }

bool FcEntSelectFilter::AddColor(std::int16_t color) {
  if (std::ranges::find(colors_, color) != colors_.end()) return false;
  colors_.push_back(color);
  return true;
}

void FcEntSelectFilter::Clear() {
  types_ = {};
  layers_ = {};
  linetypes_ = {};
  colors_.clear();
}

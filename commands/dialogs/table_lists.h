#pragma once

#include <string>
#include <string_view>
#include <vector>

class FcBlock;
class FcDimStyle;
class FcGraph;
class FcLayer;
class FcLineType;
class FcTextStyle;
class FcTextStyleList;

// The names the dialogs' lists offer from the drawing's tables, as the
// dialogs show them: layers and dimension styles sorted by name, linetypes
// (ByLayer and ByBlock among them), dimension styles and text styles in
// table order, or sorted for a list that asks so.
std::vector<std::string> SortedLayerNames(const FcGraph& graph);
// The block names the block dialogs offer: every block that is neither
// anonymous nor named with a leading "*" (the spaces and the dimension
// pictures), sorted without regard to case.
std::vector<std::string> OfferedBlockNames(const FcGraph& graph);
std::vector<std::string> LinetypeNames(const FcGraph& graph);
std::vector<std::string> SortedDimStyleNames(const FcGraph& graph);
std::vector<std::string> DimStyleNames(const FcGraph& graph);
// The text styles a user picks from, in table order: every style but the
// nameless shape files of complex linetypes. The names are those of the
// styles at the same places.
std::vector<FcTextStyle*> NamedTextStyles(const FcTextStyleList& styles);
std::vector<std::string> SortedTextStyleNames(const FcGraph& graph);
std::vector<std::string> TextStyleNames(const FcTextStyleList& styles);
// The names in the order of the dialogs' sorted lists: without regard to
// case, names equal so kept in their order.
std::vector<std::string> SortedNoCase(std::vector<std::string> names);
// The entry that equals the name without regard to case; -1 when none
// does (a longer name that begins with it is another entry).
int FindListEntry(const std::vector<std::string>& entries, std::string_view name);

// The record a name that a dialog's list showed stands for: the one of that
// name in the drawing's code page, else the one shown under the name, as
// is a name holding a byte the code page does not define, which shows as
// U+FFFD and does not turn back into its bytes. Null for a name no record
// shows.
FcLayer* LayerOfShownName(const FcGraph& graph, std::string_view shown);
FcLineType* LinetypeOfShownName(const FcGraph& graph, std::string_view shown);
FcDimStyle* DimStyleOfShownName(const FcGraph& graph, std::string_view shown);
FcTextStyle* TextStyleOfShownName(const FcGraph& graph, std::string_view shown);
FcBlock* BlockOfShownName(const FcGraph& graph, std::string_view shown);
// The name the drawing keeps for a name shown: that of the record shown so,
// else the name turned into the drawing's code page, as is one typed anew.
std::string StoredTextStyleName(const FcGraph* graph, std::string_view shown);
std::string StoredBlockName(const FcGraph* graph, std::string_view shown);

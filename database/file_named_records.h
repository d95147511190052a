#pragma once

#include <string_view>

class FcBlock;
class FcDimStyle;
class FcFiler;
class FcLineType;
class FcTextStyle;

// The linetype and style records a file's entities name by name, in the
// drawing the filer reads into. A name the file gave two records, case
// aside, finds the one it was spelt as, though the reader gave that one a
// name of its own (FcFiler::NameOfRecordAsSpelt). A group that keeps
// longer texts than a name field (a dimension's style in group 3) names
// the record by what the field keeps, as its table read the record's name
// (FcFiler::NameFieldOf). Null for an empty name or a filer without a
// drawing.
//
// Some writers name a style (a text style for a Unicode font, say)
// without writing its record: such a name gets a record made from the
// table's default one (Continuous, the standard text style, the standard
// or current dimension style), so that the entity keeps its name and a
// saved file names only records it holds. Each record made is counted as
// a repair and has no handle until the whole file is read; the entities
// then take its handle again (FcEntity::RefreshRecordHandles).
FcLineType* LinetypeNamedInFile(FcFiler& filer, std::string_view name);
FcTextStyle* TextStyleNamedInFile(FcFiler& filer, std::string_view name);
FcDimStyle* DimStyleNamedInFile(FcFiler& filer, std::string_view name);

// The block an entity of the file names: among blocks whose names differ
// only in case, which the open names apart only once the whole file is
// read, the one of the very spelling. Null when the drawing has none of
// the name.
FcBlock* BlockNamedInFile(FcFiler& filer, std::string_view name);

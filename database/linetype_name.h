#pragma once

#include <string>

class FcLineType;

// What a linetype pointer is called: "ByLayer" for null, "ByBlock" for the
// marker LinetypeByBlock(), else the record's name. Neither null nor the
// marker is a record, so every place that names an entity's, a block's or
// the current linetype asks here, never the pointer itself.
const std::string& LinetypeNameOf(const FcLineType* linetype);

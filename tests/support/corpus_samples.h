#pragma once

#include <string>

#include "tests/support/source_paths.h"

// A corpus drawing of many kinds of entity, styles and layers, as DXF and as DWG.
inline const std::string kSampleDxf = KovraCorpusDir() + "/dxf/libredwg__sample_2000.dxf";
inline const std::string kSampleDwg = KovraCorpusDir() + "/dwg/libredwg__sample_2000.dwg";

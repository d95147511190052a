#pragma once

#include <string>
#include <vector>

#include "filers/dwg_cut.h"

// The box that tells the user which values a DWG save held only in part
// and that a DXF file holds them whole.
std::string DwgCutMessage(const std::vector<FcDwgCut>& cuts);

#pragma once

#include <cstdint>

#include "database/view.h"

class FcFiler;
class FcFilerDwg;
struct FcResBuf;

// Points and directions in space as records of named views and layouts
// store them, z included.

// x, y and z of a point group.
FcViewPoint ViewPointOf(const FcResBuf& group);
// x, y and z as the groups code, code + 10 and code + 20.
void WriteDxfViewPoint(FcFiler& filer, std::int16_t code, const FcViewPoint& point);
// 3BD.
void WriteDwgViewPoint(FcFilerDwg& filer, const FcViewPoint& point);
// 3BD; the point changes only when all three were read.
bool ReadDwgViewPoint(FcFilerDwg& filer, FcViewPoint& point);

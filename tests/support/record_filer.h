#pragma once

#include "filers/filer_dwg.h"

// A filer that lets a test close the last byte of a hand-made record.
class RecordFiler : public FcFilerDwg {
 public:
  using FcFilerDwg::FlushPendingByte;
};

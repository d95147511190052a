#pragma once

#include <gtest/gtest.h>

#include <string>

#include "database/dictionary.h"
#include "entities/blocks/raster_image.h"
#include "tests/support/bmp_file.h"

// A blank BMP of 4 x 2 pixels written at the path, loaded as an image
// definition and put into the dictionary under the name.
inline void AddLoadedBmpDef(FcDictionary& dictionary, const std::string& name, const std::string& path) {
  auto* definition = new FcRasterImageDef;
  definition->SetFilePath(WriteBlankBmp(path, 4, 2));
  definition->SetLoaded(true);
  EXPECT_TRUE(definition->Load(nullptr));
  dictionary.SetAt(name, definition);
}

#pragma once

#include <cstdint>

#include "display/display_device.h"
#include "imaging/dib.h"

// Makes the picture 24 bits of the size, pixel (i, j) (row j counted from
// the bottom) of colour(i, j); false when it cannot be made.
template <typename Colour>
bool FillColourPicture(CDib& picture, int width, int height, Colour colour) {
  if (!picture.CreateBlank(24, width, height)) return false;
  int bitCount = 0;
  int stride = 0;
  std::uint8_t* bits = picture.GetBits(&bitCount, &stride);
  for (int j = 0; j < height; ++j) {
    for (int i = 0; i < width; ++i) {
      const FcColorRef color = colour(i, j);
      std::uint8_t* pixel = bits + j * stride + i * 3;
      pixel[0] = static_cast<std::uint8_t>(color >> 16);
      pixel[1] = static_cast<std::uint8_t>(color >> 8);
      pixel[2] = static_cast<std::uint8_t>(color);
    }
  }
  return true;
}

#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <jpeglib.h>

// A JPEG of the pixels (top row first, 3, 1 or 4 samples per pixel, the
// four being CMYK inks as image editors store them, 255 for none; any
// other count makes components of no colour space), at full
// quality and without chroma subsampling so that flat areas come back
// nearly exact. A tight one is progressive with optimised codes, the
// densest coding the decoder meets in practice. The pixels are stored in
// the given colour space, or the library's default for them.
inline std::vector<std::uint8_t> CompressJpeg(int width, int height, int components,
                                              const std::vector<std::uint8_t>& pixels, bool tight = false,
                                              J_COLOR_SPACE stored = JCS_UNKNOWN) {
  jpeg_compress_struct cinfo;
  jpeg_error_mgr error;
  cinfo.err = jpeg_std_error(&error);
  jpeg_create_compress(&cinfo);
  unsigned char* out = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&cinfo, &out, &size);
  cinfo.image_width = static_cast<JDIMENSION>(width);
  cinfo.image_height = static_cast<JDIMENSION>(height);
  cinfo.input_components = components;
  cinfo.in_color_space = components == 3   ? JCS_RGB
                         : components == 4 ? JCS_CMYK
                         : components == 1 ? JCS_GRAYSCALE
                                           : JCS_UNKNOWN;
  jpeg_set_defaults(&cinfo);
  if (stored != JCS_UNKNOWN) jpeg_set_colorspace(&cinfo, stored);
  jpeg_set_quality(&cinfo, 100, TRUE);
  for (int i = 0; i < cinfo.num_components; ++i) {
    cinfo.comp_info[i].h_samp_factor = 1;
    cinfo.comp_info[i].v_samp_factor = 1;
  }
  if (tight) {
    cinfo.optimize_coding = TRUE;
    jpeg_simple_progression(&cinfo);
  }
  jpeg_start_compress(&cinfo, TRUE);
  while (cinfo.next_scanline < cinfo.image_height) {
    JSAMPROW row = const_cast<JSAMPROW>(pixels.data() + cinfo.next_scanline * width * components);
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  std::vector<std::uint8_t> bytes(out, out + size);
  std::free(out);
  return bytes;
}

// The baseline picture with its frame header claiming `side` x `side`
// pixels.
inline std::vector<std::uint8_t> WithClaimedSide(std::vector<std::uint8_t> picture, int side) {
  for (std::size_t i = 0; i + 8 < picture.size(); ++i) {
    if (picture[i] == 0xFF && picture[i + 1] == 0xC0) {
      picture[i + 5] = picture[i + 7] = static_cast<std::uint8_t>(side >> 8);
      picture[i + 6] = picture[i + 8] = static_cast<std::uint8_t>(side & 0xFF);
      break;
    }
  }
  return picture;
}

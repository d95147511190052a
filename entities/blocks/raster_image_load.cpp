#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>

#include "core/code_pages.h"
#include "core/paths.h"
#include "database/graph.h"
#include "database/shown_text.h"
#include "imaging/jpeg_reader.h"
#include "entities/blocks/image_read_memo.h"
#include "entities/blocks/raster_image.h"
#include "platform/file_system.h"
#include "platform/frame_link.h"

namespace {

thread_local std::size_t pictureFilesRead = 0;

// The found file's path without "." and ".." steps, when that still names
// the same file (a step back out of a linked folder may not): the path is
// compared with the paths the file box gives.
std::string WithoutDotSteps(const std::string& path) {
  const std::string normal = std::filesystem::path(path).lexically_normal().string();
  std::error_code error;
  return std::filesystem::equivalent(normal, path, error) && !error ? normal : path;
}

bool HasJpegExtension(const std::string& path) {
  std::string extension = PathExtension(path);
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c); });
  return extension == ".jpg" || extension == ".jpeg";
}

}  // namespace

std::size_t PictureFilesReadOnThisThread() { return pictureFilesRead; }

std::string FcRasterImageDef::FindImageFile(const FcGraph* graph, FcImageReadMemo& memo) const {
  const std::string path = WithSlashSeparators(DiskPath(graph, filePath_));
  if (path.empty()) return {};
  const std::string key = path + '\n' + resolvedPath_;
  if (const std::string* found = memo.FoundPath(key)) return *found;
  std::string found = SearchImageFile(path, memo.SearchList());
  memo.KeepFoundPath(key, found);
  return found;
}

std::string FcRasterImageDef::SearchImageFile(const std::string& path, const std::string& list) const {
  // A relative path is the drawing's: the folder the program was started
  // in may hold another file of that name, which is the last resort only.
  const bool absolute = path.starts_with('/');
  if (absolute && FileExists(path)) return path;
  const std::string relative = path.size() > 2 && path.starts_with("./") ? path.substr(2) : path;
  std::string found;
  if (FindFileInPathList(list, &found, relative)) return found;
  // A relative path is also the file it was last found as (a bare name
  // chosen elsewhere, or a drawing saved to another folder), while that
  // file is there.
  if (!absolute && !resolvedPath_.empty() && EqualsNoCase(PathFileName(resolvedPath_), PathFileName(path)) &&
      FileExists(resolvedPath_)) {
    return resolvedPath_;
  }
  if (!absolute && FileExists(path)) return path;
  if (FindFileInPathList(list, &found, PathFileName(path))) return found;
  return {};
}

FcPictureRead ReadImagePicture(const std::string& path, CDib& picture) {
  ++pictureFilesRead;
  if (HasJpegExtension(path)) {
    CJpeg jpeg;
    jpeg.SetPixelLimit(static_cast<std::uint64_t>(kMaxImagePixels));
    if (jpeg.LoadDib(path) && jpeg.GetDib() != nullptr && picture.CopyFrom(*jpeg.GetDib())) return {true, false, {}};
    return {false, jpeg.IsDecoderError(), jpeg.GetErrorText()};
  }
  std::string error;
  if (picture.Load(path, &error, static_cast<std::uint64_t>(kMaxImagePixels))) return {true, false, {}};
  return {false, false, "Can not read image file " + path + ": " + error};
}

bool FcRasterImageDef::ReadPicture(const std::string& path) {
  const FcPictureRead read = ReadImagePicture(path, *picture_);
  if (read.read) return true;
  if (read.decoderError) {
    ShowMessageBox(kJpegErrorTitle, read.message);
  } else {
    PrintMessage(read.message);
  }
  return false;
}

bool FcRasterImageDef::AdoptPicture(const std::string& path) {
  const std::int64_t width = picture_->GetWidth();
  const std::int64_t height = picture_->GetHeight();
  if (width <= 0 || height <= 0 || width * height > kMaxImagePixels) {
    PrintMessage("Image file " + path + " is too large (" + std::to_string(width) + " x " +
                 std::to_string(height) + " pixels).");
    FreePicture();
    return false;
  }
  if (!picture_->ConvertBitCount(24)) {
    PrintMessage("Can not convert image file " + path + " to true colour.");
    FreePicture();
    return false;
  }
  TakePictureSizes();
  return true;
}

void FcRasterImageDef::TakePictureSizes() {
  const std::int64_t width = picture_->GetWidth();
  const std::int64_t height = picture_->GetHeight();
  pixelSize_ = {static_cast<double>(width), static_cast<double>(height)};
  normalizedSize_ = height < width ? FcPoint2d{1.0, static_cast<double>(height) / static_cast<double>(width)}
                                   : FcPoint2d{static_cast<double>(width) / static_cast<double>(height), 1.0};
}

bool FcRasterImageDef::Load(const FcGraph* graph) { return LoadFrom(graph, {}); }

bool FcRasterImageDef::LoadFrom(const FcGraph* graph, const std::string& firstFolder) {
  FcImageReadMemo memo(graph, firstFolder);
  return LoadWith(graph, memo);
}

bool FcRasterImageDef::LoadWith(const FcGraph* graph, FcImageReadMemo& memo) {
  // Read into a picture of its own: the one held may still show. A picture
  // another definition of this read took from the same file is shared, as
  // nothing changes a picture in place.
  FreePicture();
  const std::string path = FindImageFile(graph, memo);
  if (path.empty()) {
    if (!filePath_.empty()) PrintMessage("Image file " + DiskPath(graph, filePath_) + " not found.");
    return false;
  }
  resolvedPath_ = WholeCharactersWithin(WithoutDotSteps(path), kMaxPath, kUtf8CodePage);
  if (std::shared_ptr<CDib> read = memo.PictureOf(path)) {
    picture_ = std::move(read);
    TakePictureSizes();
    return true;
  }
  if (!ReadPicture(path)) {
    FreePicture();
    return false;
  }
  if (!AdoptPicture(path)) return false;
  memo.KeepPicture(path, picture_);
  return true;
}

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>

#include "core/code_pages.h"
#include "core/paths.h"
#include "database/graph.h"
#include "database/shown_text.h"
#include "imaging/jpeg_reader.h"
#include "entities/blocks/raster_image.h"
#include "platform/file_system.h"
#include "platform/frame_link.h"
#include "platform/program_settings.h"

namespace {

// The folders searched for an image file, in order: the folder the caller
// knows of (that of the drawing file being read, as the drawing takes its
// name only once the whole file is read), the drawing's own folder once it
// has a name, the search path, the program folder. Empty entries are left out, since an empty
// entry ends the path-list search.
std::string ImageSearchList(const FcGraph* graph, const std::string& firstFolder) {
  std::string list;
  const auto append = [&list](const std::string& entry) {
    if (entry.empty()) return;
    if (!list.empty()) list += ';';
    list += entry;
  };
  append(firstFolder);
  if (graph != nullptr && graph->GetSysVars().dwgtitled != 0) append(graph->GetSysVars().dwgprefix.str());
  const ProgramSettings& settings = GetProgramSettings();
  std::string searchPath = ReadProgramSetting(&ProgramSettings::search_path, settings);
  std::replace(searchPath.begin(), searchPath.end(), ',', ';');
  std::size_t start = 0;
  while (start <= searchPath.size()) {
    const std::size_t end = std::min(searchPath.find(';', start), searchPath.size());
    append(searchPath.substr(start, end - start));
    start = end + 1;
  }
  append(settings.program_directory);
  return list;
}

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

std::string FcRasterImageDef::FindImageFile(const FcGraph* graph, const std::string& firstFolder) const {
  const std::string path = WithSlashSeparators(DiskPath(graph, filePath_));
  if (path.empty()) return {};
  // A relative path is the drawing's: the folder the program was started
  // in may hold another file of that name, which is the last resort only.
  const bool absolute = path.starts_with('/');
  if (absolute && FileExists(path)) return path;
  const std::string list = ImageSearchList(graph, firstFolder);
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
  pixelSize_ = {static_cast<double>(width), static_cast<double>(height)};
  normalizedSize_ = height < width ? FcPoint2d{1.0, static_cast<double>(height) / static_cast<double>(width)}
                                   : FcPoint2d{static_cast<double>(width) / static_cast<double>(height), 1.0};
  return true;
}

bool FcRasterImageDef::Load(const FcGraph* graph) { return LoadFrom(graph, {}); }

bool FcRasterImageDef::LoadFrom(const FcGraph* graph, const std::string& firstFolder) {
  // Read into a picture of its own: the one held may still show.
  FreePicture();
  const std::string path = FindImageFile(graph, firstFolder);
  if (path.empty()) {
    if (!filePath_.empty()) PrintMessage("Image file " + DiskPath(graph, filePath_) + " not found.");
    return false;
  }
  resolvedPath_ = WholeCharactersWithin(WithoutDotSteps(path), kMaxPath, kUtf8CodePage);
  if (!ReadPicture(path)) {
    FreePicture();
    return false;
  }
  return AdoptPicture(path);
}

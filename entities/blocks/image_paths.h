#pragma once

#include <string>
#include <vector>

class FcGraph;
class FcRasterImageDef;

// The path of the file relative to the folder, as the attach box's relative
// path gives it ("../img/site.bmp", "./site.bmp"); empty when the two have
// no leading folder in common. Folder names compare without regard to
// case and may be split at "/", "\" or ":".
std::string RelativeImagePath(const std::string& folder, const std::string& file);

// A saved image path as it was before a save into another folder changed
// it.
struct FcImagePathChange {
  FcRasterImageDef* definition;
  std::string savedPath;
  int codePage;
};

// Before the drawing is saved into the folder: when that is not the folder
// the drawing's relative image paths start from, each relative path whose
// image was found is made relative to the new folder, or the found full
// path when the two folders share no leading folder, so that the file
// opened from there finds its images. A path that already names the found
// file from there, and full and bare-name paths, stay as they are. The
// paths changed, to be put back when the save fails.
std::vector<FcImagePathChange> RebaseImagePaths(FcGraph& graph, const std::string& folder);
void RestoreImagePaths(const std::vector<FcImagePathChange>& changes);

#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "files/dxf_file_reader.h"
#include "filers/dwg_cut.h"
#include "filers/file_kind.h"

class FcGraph;

// Opening and saving whole drawings (DWG, ASCII DXF, binary DXF).

// Results of OpenDrawing and OpenDrawingFromMemory. Every failure of the
// DXF or DWG reader other than a release it does not read is kReadError;
// kCannotOpen means only that the file could not be opened.
enum class FcOpenResult {
  kDone = 0,
  kOtherRelease = 1,
  kReadError = 2,
  kCannotOpen = 4,
  kUnknownKind = 6,
};

// Results of SaveDrawing and WriteDxf: the writer's result under the same
// number (the numbers are those the user is shown).
enum class FcSaveResult {
  kDone = 0,
  kCannotCreate = 1,  // cannot be created, written to the end or put in place
  kDxfHeaderFailed = 2,
  kDxfTablesFailed = 3,
  kDxfBlocksFailed = 4,
  kDxfEntitiesFailed = 5,
  kDxfObjectsFailed = 6,
  kDxfEofFailed = 7,
  kDwgWriteFailed = 102,
};

inline constexpr const char* kCannotOpenDrawingMessage =
    "Can't open the drawing file! Perhaps the file is locked by other application or file doesn't exist!";
inline constexpr const char* kCannotOpenTemplateMessage =
    "Can't open the template drawing file! Use default settings.";
// Told when a file cut short opens with the records written before the cut.
inline constexpr const char* kCutShortDrawingMessage =
    "The file ends early: it was cut short. The drawing holds only what came before the cut; saving it over the "
    "file loses the rest.";
inline constexpr const char* kTemplateFailedMessage = "Failed to read template drawing file! Use default settings.";

// Fills the drawing from the file, of whatever kind it holds, and gives it
// the default objects it lacks. The file is read into a scratch drawing
// first, so a file that cannot be read leaves the drawing exactly as it
// was (a template that fails leaves the built-in defaults instead). A
// template never gives the drawing its name, titled state or modified
// flag. On success *skipped (when given) tells whether records of a kind
// the program does not know were passed over, and skippedByKind (when
// given) receives how many of each, as the drawing keeps them
// (FcGraph::GetSkippedRecords). When the file cannot be opened, or is
// refused, failure (when given) receives the command-history line that
// names the file and says what was wrong with it.
FcOpenResult OpenDrawing(FcGraph& graph, const std::string& path, bool isTemplate, std::uint8_t* skipped,
                         FcSkippedRecords* skippedByKind = nullptr, std::string* failure = nullptr);
// The same for a file held in memory; the drawing's name is left alone.
FcOpenResult OpenDrawingFromMemory(FcGraph& graph, std::vector<char> bytes, std::uint8_t* skipped,
                                   FcSkippedRecords* skippedByKind = nullptr);
// As the one above, but read once, straight into the drawing: bytes that
// fail leave a new drawing with the drawing's settings, not what it held.
// Only for a caller that knows the bytes read, or puts the drawing back
// itself.
FcOpenResult OpenDrawingOverFromMemory(FcGraph& graph, std::vector<char> bytes, std::uint8_t* skipped);

// The kind of drawing the file holds, judged by its first bytes as the
// readers judge it; a file that cannot be read is judged by its extension.
FcFileKind DetectDrawingFileKind(const std::string& path);

// Writes the drawing to the path as the kind (DXF for ASCII and binary DXF,
// DWG for any other), keeping the previous file as ".bak" when the backup
// setting is on. The file is written beside the target under another name
// and replaces it only when every byte is on disk: a failed save leaves the
// previous file untouched and the drawing's name, kind and modified flag as
// they were. On success the drawing takes the kind, the name and the
// titled state and is no longer modified. Saved into another folder, the
// drawing's relative image paths are made to start from that folder
// (RebaseImagePaths), in the drawing as in the file; a failed save puts
// them back. A file that is write-protected, or on a read-only disk or in
// a folder this user may not write in, is not written at all
// (kCannotCreate). On failure, failure (when given)
// receives the command-history line that says what went wrong ("Cannot
// save <path>: there is no space left on the disk."). A DWG file that
// holds some values only in part (a text longer than the form allows)
// is a save all the same, but the drawing stays modified, as its file
// does not hold all of it; cuts (when given) receives those values.
FcSaveResult SaveDrawing(FcGraph& graph, const std::string& path, FcFileKind kind, bool purge, bool preview,
                         std::string* failure = nullptr, std::vector<FcDwgCut>* cuts = nullptr);

// The drawing as DXF of its own kind (binary when it is not a DXF kind
// yet), replacing the path as safely as SaveDrawing but without a backup.
// The image paths are written as they are: the autosave's copy of a named
// drawing lies beside it, and a recovered copy takes the drawing's folder
// back.
// A failure puts its history line, naming the file and why, into failure
// (when given).
FcSaveResult WriteDxf(FcGraph& graph, const std::string& path, bool purge, std::string* failure = nullptr);

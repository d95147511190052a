#pragma once

#include <string>
#include <vector>

#include "files/drawing_file.h"

class FcGraph;

// Where the timed safety copies of drawings go, and how one left behind by
// a program that never ended properly is found and taken back.

// The safety copy of the drawing saved under the path: beside it, with the
// drawing's title and ".sv$". Any file but a ".dwg" one keeps its extension
// before the ".sv$" (plan.dxf.sv$), so that plan.dxf open beside plan.dwg
// does not write over the other's copy, unless the name would then be too
// long for the file system.
std::string NamedAutosavePath(const std::string& drawingPath);

// A number for an untitled drawing's safety copy, unique in this process.
int NextUntitledAutosaveNumber();

// The safety copy of this process's untitled drawing of that number: in the
// autosave folder, the settings' autosave name with the process id and the
// number before its extension, so that neither drawings nor programs
// running side by side share one.
std::string UntitledAutosavePath(int number);

// The safety copies of untitled drawings whose program has ended without
// removing them (it crashed or was killed), oldest first.
std::vector<std::string> OrphanedUntitledAutosaves();

// The note of this process's drawing window of that number, in the
// autosave folder, named as an untitled drawing's copy is but ending in
// ".named". While it is there it tells where the window's named drawing
// keeps its safety copy, so that a start after a crash can offer that copy
// back without the drawing being opened first.
std::string AutosaveNotePath(int number);

// Writes the note: the drawing's path, then its copy's. False when it
// cannot be written, or a path holds a line break the note cannot keep.
bool WriteAutosaveNote(const std::string& notePath, const std::string& drawingPath,
                       const std::string& autosavePath);

// A named drawing's safety copy, as the note left by an ended program
// tells it.
struct LeftAutosave {
  std::string drawing;
  std::string autosave;
  std::string note;
};

// The notes that programs which ended without removing them left, oldest
// first. A note that cannot be read tells nothing and is removed.
std::vector<LeftAutosave> OrphanedNamedAutosaves();

// True when the safety copy exists and was written after the drawing file,
// or the drawing file is gone.
bool AutosaveIsNewer(const std::string& autosave, const std::string& drawingPath);

// Reads the safety copy into the drawing, which then stands for the drawing
// file of the path again (its name, titled state and kind), or stays
// untitled when the path is empty, and counts as modified: its contents
// were never saved there. A copy that cannot be read leaves the drawing as
// it was.
FcOpenResult RecoverAutosave(FcGraph& graph, const std::string& autosave, const std::string& drawingPath);

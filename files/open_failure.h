#pragma once

#include <string>

#include "core/handle.h"
#include "files/dwg_file.h"
#include "files/dxf_file_reader.h"

class FcFile;

// What was wrong with a file that the readers refused, in words for the
// command history ("it was written by release 2004 (AC1018); releases R13,
// R14 and 2000 open"). A file that is damaged, not cut short, is told with
// where reading stopped: the object of the handle (0 for none) in DWG, the
// filer's description of its place (FcFiler::DescribeReadPlace) in DXF.
std::string DwgOpenFailure(const FcFile& file, FcDwgReadResult result, FcHandle stoppedAt);
std::string DxfOpenFailure(const FcFile& file, FcDxfReadResult result, const std::string& stoppedAt);
// Why a path could not be opened for reading at all, from the system's
// error number ("a folder has that name").
std::string UnreadablePathFailure(int error);

#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "core/handle.h"
#include "filers/dxf_group_codes.h"
#include "filers/dxf_loose_points.h"
#include "filers/dxf_values.h"
#include "filers/file_kind.h"
#include "filers/file_object.h"
#include "filers/numbered_name.h"
#include "filers/skipped_records.h"

class FcGraph;
struct FcResBuf;

// The stream through which drawing files and line-based support files are
// read and written: DXF groups in ASCII or binary form, text lines, and the
// progress shown while a drawing is read or written. One filer serves one
// open, read or write of one file on one thread.
class FcFiler {
 public:
  FcFiler();
  virtual ~FcFiler();
  FcFiler(const FcFiler&) = delete;
  FcFiler& operator=(const FcFiler&) = delete;

  // Opens a disk file (flags as FcFile::Open). Reading records the length
  // for the progress and, for kinds DWG, ASCII and binary DXF, replaces the
  // kind by what the file holds; writing binary DXF writes the sentinel.
  // False, without an open file, when the file cannot be opened.
  bool Open(const std::string& path, unsigned flags, FcFileKind kind);
  // Makes a file that the caller built (a memory file) the filer's file,
  // positioned where it stands, with the given kind and no detection; the
  // progress length is its length.
  void AttachFile(std::unique_ptr<FcFile> file, FcFileKind kind);
  // Hands the file back to the caller; the filer is left without one.
  std::unique_ptr<FcFile> DetachFile();
  // Flushes and closes the file; false when any write failed.
  bool Close();

  // Reads one group into the node: its code into the type field and the
  // value into the field its code class uses (other fields keep what they
  // held). False at the end of the data or on a malformed group.
  bool ReadGroup(FcResBuf& node);
  // A place in the file to come back to: where the next group starts and,
  // in ASCII files, its line.
  struct Place {
    std::int64_t position = 0;
    std::int32_t line = 0;
  };
  Place GetPlace() const;
  void SeekToPlace(const Place& place);
  // The text that the last handle group read held in place of a handle:
  // some writers name the record (or write nothing) where its handle
  // belongs. Such a group reads as handle 0, counted as a repair; after a
  // group that held a handle the text is empty.
  std::string_view HandleGroupName() const { return handleName_; }
  // Steps back to the start of the last group read, so that the next
  // ReadGroup returns it again.
  void UnreadGroup();
  // Up to the next group 0, ReadGroup passes over subclass markers: a
  // record that some writer began with its own groups before its markers
  // is read by its group codes alone.
  void PassOverMarkersToRecordEnd() { passOverMarkers_ = true; }
  // Up to the next group 0, the record's points of the code have no z, as
  // a lightweight polyline's vertices have none: a point of that code read
  // without one is not looked after for a z given apart, which would cost
  // a second pass over every such record.
  void ReadsFlatPointsToRecordEnd(int pointCode) { flatPointCode_ = pointCode; }
  // Whether the table of the record is read for the first time from this
  // file, noting that it is now: some writers give a table in parts, and
  // only the first takes the place of what the drawing held before.
  bool BeginsTableOf(std::string_view recordName) { return tablesBegun_.emplace(recordName).second; }
  // Where the last group read starts.
  Place GetGroupPlace() const { return {groupStartPosition_, groupStartLine_}; }
  // Some writers give an object's own groups before its first subclass
  // marker. The filer standing at that marker, the marker is read next,
  // then the groups from ownGroups up to the marker, then those after it,
  // as if the file gave them after the marker: a record read marker by
  // marker reads them where they belong. A group 0 ends the detour.
  void ReadOwnGroupsAfterMarker(const Place& ownGroups);
  void SetMark();
  void SeekToMark();
  // Where the last group read stands, for the message on a file that
  // cannot be read: its line (its byte in a binary file), the record and
  // the section it belongs to, e.g. "line 120, record LTYPE of section
  // TABLES".
  std::string DescribeReadPlace() const;
  // True when the last group could not be read only because the data had
  // ended: nothing but blanks stands where it would have started.
  bool DataEndedBeforeGroup() const;
  // Passes over a record of a kind the reader does not know, or the rest of
  // one its reader refused, up to the next group 0, which is left to be
  // read again. The values are not judged (a real that is no finite number,
  // which ReadGroup refuses, is passed over like any other): 0, or 1 when
  // the data ends first or a group's code cannot be read.
  int SkipToNextEntity();
  // The same for the rest of a record that is passed over as the file's
  // structure allows (one of another table, a SEQEND that ends nothing),
  // which is not noted as a record left out.
  int SkipToNextRecord();

  // Reads one line (ended by CR, LF, CR LF or LF CR; the break is not part
  // of the line); false only when no byte at all could be read.
  bool ReadLine(std::string& out);
  // Reads up to and including a NUL; the text before it is the result.
  bool ReadBinaryString(std::string& out);
  // Reads a length byte and that many bytes, given as upper-case
  // hexadecimal text with two digits per byte.
  bool ReadBinaryChunk(std::string& out);

  // Write one group in the form of the filer's kind. They raise
  // FcFileException when the file cannot take the bytes.
  void WriteReal(std::int16_t code, double value);
  // An angle group: the radians written as the degrees that read back as
  // the very same radians.
  void WriteAngle(std::int16_t code, double radians);
  void WriteInt(std::int16_t code, std::int32_t value);
  void WriteHandle(std::int16_t code, std::uint64_t handle);
  void WriteString(std::int16_t code, const char* text);
  void WriteString(std::int16_t code, std::string_view text);
  // A binary chunk given as hexadecimal digits (BytesOfHex): a length byte
  // and the bytes in a binary file, so at most 255 of them; the digits in
  // an ASCII one.
  void WriteChunk(std::int16_t code, std::string_view hexText);
  // Whether the texts an ASCII file was given so far hold a character
  // beyond ASCII and are all well-formed UTF-8 (FormAsUtf8): a reader that
  // takes such a file for UTF-8, whatever page it names, may misread them.
  bool TextsWrittenPassForUtf8() const { return writtenUtf8Letters_ && !writtenOtherBytes_; }

  // Writers announce their unit total, then step through it.
  void SetProgressTotal(std::uint64_t total);
  void StepProgress(std::uint32_t count);

  std::string GetFileName() const;
  std::string GetFilePath() const;
  // The new position, or -1 when there is no file or the target lies before
  // its start.
  virtual std::int64_t Seek(std::int64_t offset, FcSeekOrigin origin);

  FcFile* GetFile() const { return file_.get(); }
  FcFileKind GetKind() const { return kind_; }
  void SetKind(FcFileKind kind) { kind_ = kind; }
  FcGraph* GetGraph() const { return graph_; }
  void SetGraph(FcGraph* graph) { graph_ = graph; }
  int GetPrecision() const { return precision_; }
  void SetPrecision(int precision) { precision_ = precision; }
  std::int32_t GetLineCount() const { return lineCount_; }
  bool HasSkippedRecords() const { return skippedRecords_ != 0; }
  // Readers call this when they pass over a record of an unknown kind.
  void SetSkippedRecords() { skippedRecords_ = 1; }
  // The same, counting the record under its (upper-case) record name.
  void CountSkippedRecord(const std::string& name) {
    skippedRecords_ = 1;
    ++skippedByKind_[name];
  }
  const FcSkippedRecords& GetSkippedByKind() const { return skippedByKind_; }
  // Groups whose value could not be read and were passed over, counted
  // under the name of the record they were in.
  const FcSkippedRecords& GetRepairedByKind() const { return repairedByKind_; }
  // A repair a reader made to keep the drawing sound (a reference dropped,
  // a record renamed), counted under the name of the record it touched.
  void CountRepair(const std::string& recordName) { ++repairedByKind_[recordName]; }
  // The same for a repair that the last group read tells, counted once
  // however many readers meet that group.
  void CountRepairOfLastGroup(const std::string& recordName);
  // A record renamed because the file gave its name, case aside, to a
  // record before it: what the file names by the spelling it gave is that
  // record's, not the first one's. Noted under the record name of its kind;
  // a spelling noted before keeps the record it named first.
  void NoteRenamedRecord(const std::string& recordName, std::string_view spelling, std::string_view name);
  // The name under which to find the record of the kind that the file
  // names by the spelling: the name it was given, else the spelling.
  std::string_view NameOfRecordAsSpelt(const std::string& recordName, std::string_view spelling) const;
  // The numbers given to twins in the table of a kind of record while this
  // file is read (FcNumberedNames): the table's names only grow until a
  // table emptied after its records were numbered forgets them.
  FcNumberedNames& TwinNumbersOf(std::string_view recordName);
  void ForgetTwinNumbersOf(std::string_view recordName);
  // What a name field keeps of a name the file spells: the name itself
  // when it fits, else its first whole characters. Long names alike in all
  // the field keeps stay apart: the first the file spells keeps the cut,
  // each other one takes it followed by a number (NumberedName). Every
  // group of a name longer than its field passes through here whole, so
  // that a record and what names it take one name, whatever the group.
  std::string_view NameFieldOf(std::string_view spelling);
  // A stand-in handle (IsStandInHandle) not given before in this read.
  FcHandle TakeStandInHandle() { return kFcLargestFileHandleSeed + standInsTaken_++; }
  // A table or table record read with the handle that a table or record
  // before it in this read has: the record that came second gives it up
  // for a stand-in, counted as a repair under its record name. Some writers
  // number each table's records on their own; what the file names by that
  // handle decides, once it is all read, whether the file can open
  // (NamesHandleGivenUp).
  void KeepRecordHandleOfItsOwn(FcHandle& handle, const std::string& recordName);
  // The name of the record whose groups are being read, as the file spells
  // it (or the section's, for its own groups).
  const std::string& RecordBeingRead() const { return currentRecord_; }
  // Whether the file names, by a handle group other than an owner's, a
  // handle that a record gave up: there the handle means either record.
  bool NamesHandleGivenUp() const;

  // From here on, every text read (DXF string groups, DWG texts) is turned
  // from the first code page into the second: a drawing read to go into
  // another drawing takes that drawing's code page, so that its letters
  // stay what they were. The same page twice turns nothing.
  void TranscodeTexts(int fromCodePage, int toCodePage) {
    textsFrom_ = fromCodePage;
    textsTo_ = toCodePage;
  }
  // The code page of the texts as they reach the drawing (0 before the
  // drawing's is known): a text cut to a limit is cut between its
  // characters in it.
  int TextCodePage() const { return textsTo_; }

 protected:
  void DetectKind();
  // The text in the code page texts are turned into; a view of the text
  // itself or of the filer's scratch, which holds until the next text.
  std::string_view Transcoded(std::string_view text);
  bool TranscodesTexts() const { return textsFrom_ != textsTo_; }
  // ReadLine without the copy: the view points into the file's buffer and
  // holds until the next write.
  bool ReadLineView(std::string_view& out);
  // kTaken: a coordinate that a point read before it holds.
  enum class GroupRead { kDone, kBadValue, kBroken, kTaken, kOutOfOrder };
  bool ReadAsciiGroup(FcResBuf& node);
  // kBadValue: the lines are in place but the value is no number.
  GroupRead ReadOneAsciiGroup(FcResBuf& node);
  // kOutOfOrder: the x is not followed by its y.
  GroupRead ReadAsciiPoint(FcResBuf& node, int code, std::string_view x_line);
  // The coordinate group that starts where the last group started, read
  // with the run of the record's coordinates from there on.
  GroupRead ReadLooseCoordinate(FcResBuf& node);
  // True when the group read at the position is passed over to go on past
  // the marker of ReadOwnGroupsAfterMarker.
  bool TakeDetourAt(std::int64_t groupStart);
  void GatherLoosePoints();
  // One group of the run GatherLoosePoints reads, at the position: false
  // at the end of the data.
  bool GatherAsciiCoordinate(std::int64_t position, int& code);
  bool GatherBinaryCoordinate(std::int64_t position, int& code);
  GroupRead ReadOneBinaryGroup(FcResBuf& node);
  // Whether the run of coordinates being read gives a z of the point code
  // apart from its x and y (10, 20, 11, 21, 30): a point read in order
  // without its z then takes it from the run.
  bool HasZApart(int pointCode);
  // Note in zApartCodes_ the point codes whose z the rest of the run gives
  // apart, from the file's position on, the group before it of the code
  // previous; the position stays.
  void NoteBinaryZApart(int previous);
  void NoteAsciiZApart(int previous);
  void NoteZApart(int code, int previous);
  // The value of a binary group of the class, the code read.
  bool ReadBinaryValue(FcResBuf& node, int code, DxfGroupClass group_class);
  bool ReadBinaryGroup(FcResBuf& node);
  // NameFieldOf for the first name to be cut, once every name that fits
  // its field is counted.
  std::string_view NameFieldOfFirstCut(const std::string& spelling);
  // Passes over the whole file for every name group whose name fits its
  // field (NoteFittingName), and returns to where it was.
  void CountFittingNames();
  void NoteFittingName(std::string_view name);
  // Cuts the value of a text group to the whole characters the group
  // keeps, a name as NameFieldOf does; true when something was cut off.
  bool CutToGroupLimit(int code, std::string_view& text);
  bool StoreHandleGroup(FcResBuf& node, int code, std::string_view text);
  // Notes the handle a group names (NamesHandleGivenUp), and the group 0
  // and subclass marker that tell an owner's group apart. Most groups are
  // coordinates and values, passed over here without a call.
  void NoteHandleNamed(int code, FcHandle handle) {
    if (code >= 320) {
      if (handle != 0) NoteHandleGroup(code, handle);
      return;
    }
    if (code == 0 || code == 100) pastSubclassMarker_ = code == 100;
  }
  void NoteHandleGroup(int code, FcHandle handle);
  void DropHandlePastFileRange(FcResBuf& node);
  // Forgets what the file before kept of its place and its records, for a
  // file that starts at the position: Open and AttachFile must forget the
  // same, or a filer used again carries state from one file into the next.
  void StartAt(std::int64_t position);
  // Asked after every group: before the next place where a report can
  // fall due there is nothing to do, and no call is made.
  void CheckReadProgress() {
    if (file_ && file_->GetPosition() >= nextReadCheck_) ReachReadCheck();
  }
  void ReachReadCheck();
  // Sends a progress percentage when done has moved more than one step
  // past the last report or has reached total.
  void ReportProgress(std::uint64_t done, std::uint64_t total);
  void WriteBytes(const void* data, std::size_t count);
  void NoteFormAsUtf8(std::string_view text);

  std::uint64_t progressStep_ = 0;
  std::uint64_t progressCount_ = 0;
  std::uint64_t lastReported_ = 0;
  // The file position before which CheckReadProgress has nothing to do.
  std::int64_t nextReadCheck_ = 0;
  std::unique_ptr<FcFile> file_;
  FcFileKind kind_ = FcFileKind::kAsciiDxf;
  // Scratch for the ASCII group being written, or the text being read.
  std::string textBuffer_;
  std::int32_t lineCount_ = 0;
  std::uint64_t length_ = 0;
  std::int64_t groupStartPosition_ = 0;
  std::int32_t groupStartLine_ = 0;
  FcLoosePoints loosePoints_;
  // Where the coordinates of the record being read begin: after its group
  // 0, or after the 1001 of the extended data being read.
  std::int64_t pointRunStart_ = 0;
  std::int32_t pointRunStartLine_ = 0;
  bool passOverMarkers_ = false;
  int flatPointCode_ = -1;
  std::set<std::string, std::less<>> tablesBegun_;
  // The run HasZApart last looked through, from where, and the point codes
  // whose z it gives apart there.
  std::int64_t zApartRun_ = -1;
  std::int64_t zApartFrom_ = 0;
  std::set<int> zApartCodes_;
  // The marker of ReadOwnGroupsAfterMarker, where the own groups before it
  // start, and once the marker is read, where the groups after it start.
  struct OwnGroupsDetour {
    bool active = false;
    bool markerRead = false;
    std::int64_t marker = 0;
    Place ownGroups;
    Place afterMarker;
  };
  OwnGroupsDetour detour_;
  std::int64_t markPosition_ = 0;
  std::int32_t markLine_ = 0;
  // Decimals of ASCII reals; by default as many as the value needs to read
  // back the same, so that a save of a file just opened changes nothing.
  int precision_ = kShortestDxfReal;
  FcGraph* graph_ = nullptr;
  std::uint8_t skippedRecords_ = 0;
  FcSkippedRecords skippedByKind_;
  FcSkippedRecords repairedByKind_;
  // Record name and spelling in the file, the name the record was given.
  std::map<std::pair<std::string, std::string>, std::string> renamedRecords_;
  // Each long name's spelling in the file, the name a name field keeps of
  // it; and those names.
  std::map<std::string, std::string, std::less<>> longNames_;
  std::unordered_set<std::string> longNameFields_;
  FcNumberedNames longNameNumbers_;
  // The twins numbered apart in each kind of record's table.
  std::map<std::string, FcNumberedNames, std::less<>> twinNumbers_;
  // Whether every name the file spells that fits its field is among
  // longNameFields_, counted once the first long name is cut.
  bool fittingNamesCounted_ = false;
  std::set<std::int64_t> repairedPlaces_;
  std::string currentRecord_;
  std::string currentSection_;
  std::string handleName_;
  FcHandle standInsTaken_ = 0;
  std::unordered_set<FcHandle> recordHandles_;
  std::vector<FcHandle> recordHandlesGivenUp_;
  std::unordered_set<FcHandle> namedHandles_;
  // Whether the record being read has passed its first subclass marker:
  // group 330 before it names the owner, which the file's layout already
  // tells.
  bool pastSubclassMarker_ = false;
  int textsFrom_ = 0;
  int textsTo_ = 0;
  std::string transcoded_;
  bool writtenUtf8Letters_ = false;
  bool writtenOtherBytes_ = false;
};

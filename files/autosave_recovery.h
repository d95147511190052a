#pragma once

#include <functional>
#include <string>

// Taking back the safety copies that programs which ended without removing
// them (they crashed or were killed) left: what is asked, and what becomes
// of each copy and note for each answer. The windows only ask, show and
// open.

// The answers to the offer of an autosaved copy: take it back, go on
// without it, or leave it, and the drawing, for later. Dismissing the
// question is the last: only a choice the user made gives a copy up.
enum class RecoverAnswer { kRecover, kDecline, kLater };

// What recovering needs of the program's windows.
class AutosaveRecoveryHost {
 public:
  virtual ~AutosaveRecoveryHost() = default;
  virtual RecoverAnswer AskRecover(const std::string& question) = 0;
  virtual void ShowMessage(const std::string& text) = 0;
  // A window on the drawing of the path with the copy's contents, which it
  // keeps as its own copy; on the drawing as last saved when the copy
  // cannot be read (the window says so). False, with the message shown,
  // when no window opened.
  virtual bool OpenNamedCopy(const std::string& drawing, const std::string& autosave) = 0;
  // A window on an untitled drawing's copy, which it takes as its own;
  // false when the copy cannot be read.
  virtual bool OpenUntitledCopy(const std::string& autosave) = 0;
};

// Offers every copy the ended programs left, untitled drawings' first, and
// does as the user answers; true when a window opened. A copy goes only at
// the user's word and only while what it gives way to is safe: a named
// drawing's copy stays when the drawing file is gone, and none goes when
// its window did not open.
bool RecoverLeftAutosaves(AutosaveRecoveryHost& host);

// Opens the drawing file of the path through open, which reads the drawing
// with the contents of the safety copy it is given, or as last saved for
// none, and answers whether a window holds it. A copy newer than the file
// is offered first: taken back, it is opened; declined, it is removed once
// the drawing it gives way to has opened (kept, it would be offered at
// every open until a save, and a Yes by habit then would bring the old
// work back over the saved file); left for later, nothing opens (false)
// and the copy stays.
bool OpenOfferingAutosave(const std::string& path, const std::function<RecoverAnswer(const std::string&)>& ask,
                          const std::function<bool(const std::string& autosave)>& open);

#pragma once

#include <QStringList>
#include <memory>
#include <string>

class MainFrame;
class QSettings;
class UserQuestions;

// Brings the program up on the GUI thread: the drawing side and the
// window's services, the settings from the store, the command lists and
// aliases, the main frame, shown, with its recent files and its placement,
// and one drawing window per drawing named among the arguments, read as
// Open reads it, whatever its name, with a line on why one cannot be read;
// when none was opened, a new drawing. Untitled drawings that an ended
// program had autosaved are offered back first. programPath is the
// executable; questions, when given, answer the frame's questions from the
// start on (tests script them).
std::unique_ptr<MainFrame> StartProgram(const QStringList& arguments, QSettings& store,
                                        const std::string& programPath, UserQuestions* questions = nullptr);

// After the frame has gone: the program's settings, as the session left
// them, go back to the store and reach the disk. False when they could not.
bool EndProgram(QSettings& store);

// The arguments, each naming a drawing to open, in order, made absolute.
// An empty argument ends the list.
QStringList DrawingArguments(const QStringList& arguments);

// True for an existing file, not a directory, whose extension is ".dwg" or
// ".dxf" in any case; the path itself is taken as it is written.
bool IsDrawingFile(const QString& path);

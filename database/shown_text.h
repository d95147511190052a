#pragma once

#include <string>
#include <string_view>

class FcGraph;

// A drawing keeps its names and texts in its own code page, a letter the
// page lacks as its \U+ escape, while the command line and the dialogs
// read UTF-8: each such piece goes through here where it is put into a
// message, a prompt or a dialog. A piece of no drawing passes as it is.
//
// A name, or any piece that may be typed back to find what it names: the
// escapes the drawing's page writes show as their letters, so that the
// letter typed back finds the same bytes.
std::string ShownText(const FcGraph& graph, std::string_view stored);
std::string ShownText(const FcGraph* graph, std::string_view stored);
// A text's contents, a value, a prompt or a description, which is read and
// written rather than looked up: every escape of a letter shows as the
// letter, in a piece of no drawing too.
std::string ShownContents(const FcGraph& graph, std::string_view stored);
std::string ShownContents(const FcGraph* graph, std::string_view stored);
// The first characters of a text's contents as the user reads them, so
// that a message can name the text; "..." marks that more follow.
std::string ShownStart(const FcGraph* graph, std::string_view stored);
// The way back: UTF-8 typed, pasted or chosen by the user, in the drawing's
// code page, a letter the page lacks as its \U+ escape.
std::string StoredText(const FcGraph& graph, std::string_view shown);

// A file's path or name the drawing keeps (an image's, a font's) is in its
// code page like its texts, so that other programs read the same letters,
// while the disk, the font search and Qt take UTF-8: each crossing goes
// through these. Every escape of a letter turns into the letter, which is
// what the file on the disk is named with. While a file is read into a
// drawing of another code page, the page is the one its texts are turned
// into.
std::string DiskPath(const FcGraph* graph, std::string_view stored);
// The text of a file the program reads names for a drawing from (a
// linetype file), in the drawing's code page: written on this desktop it
// is UTF-8 and goes in as typed text does; a file of no UTF-8 was written
// in a code page, taken as the drawing's own. Without a drawing the text
// stays as the file has it.
std::string StoredFileText(const FcGraph* graph, std::string_view fileText);
std::string StoredPath(const FcGraph* graph, std::string_view onDisk);

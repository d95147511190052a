#pragma once

#include <string>
#include <string_view>

class FcGraph;

// A drawing keeps its names and texts in its own code page, a letter the
// page lacks as its \U+ escape, while the command line and the dialogs
// read UTF-8: each such piece goes through here where it is put into a
// message, a prompt or a dialog. Pieces that are UTF-8 already, such as
// file paths, must not. A piece of no drawing passes as it is.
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
// The way back: UTF-8 typed, pasted or chosen by the user, in the drawing's
// code page, a letter the page lacks as its \U+ escape.
std::string StoredText(const FcGraph& graph, std::string_view shown);

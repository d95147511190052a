#pragma once

#include <string>
#include <string_view>

class FcGraph;

// The dialogs show and hand back text as UTF-8, while the drawing keeps it
// in its own code page: a text goes through these on its way into a dialog
// and back, so that its accented and foreign letters survive an edit.
// A character the code page lacks is kept as its \U+XXXX escape. A name
// shows such letters as ShownText does, so that chosen or typed back it
// finds the bytes kept.
std::string DialogText(const FcGraph& graph, std::string_view stored);
std::string DrawingText(const FcGraph& graph, std::string_view shown);
// A name typed in a dialog as the record keeps it: in the drawing's code
// page, cut at a whole character to what a name field holds.
std::string DrawingName(const FcGraph* graph, std::string_view shown);
// A text's contents, a value or a prompt as it is edited: a letter kept as
// its escape shows as the letter, which DrawingText escapes again.
std::string DialogContents(const FcGraph& graph, std::string_view stored);
std::string DialogContents(const FcGraph* graph, std::string_view stored);
// A dialog opened without a drawing passes its text on as it is.
std::string DialogText(const FcGraph* graph, std::string_view stored);
std::string DrawingText(const FcGraph* graph, std::string_view shown);

#pragma once

class FcFiler;
class FcGraph;

// Tells the filer the code page of the texts it reads after this call: the
// drawing's at that point (the file's, once its header has told it), or
// UTF-8 for a file written in it whatever page it names, whose texts are
// turned into the page named. A drawing that asked for its texts in
// another code page (FcGraph::SetTextCodePageOnRead) has every text turned
// into that one.
void TranscodeTextsFromHere(const FcGraph& graph, FcFiler& filer, bool textsInUtf8 = false);
// Once read, the drawing's texts are in the code page asked for, which
// becomes its own.
void TakeTextCodePageOnRead(FcGraph& graph);

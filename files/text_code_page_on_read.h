#pragma once

class FcFiler;
class FcGraph;

// A drawing that asked for its texts in another code page
// (FcGraph::SetTextCodePageOnRead): the readers turn every text they read
// after this call from the drawing's code page at that point (the file's,
// once its header has told it) into the one asked for.
void TranscodeTextsFromHere(const FcGraph& graph, FcFiler& filer);
// Once read, the drawing's texts are in the code page asked for, which
// becomes its own.
void TakeTextCodePageOnRead(FcGraph& graph);

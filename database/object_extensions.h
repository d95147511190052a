#pragma once

class FcObject;

// Deletes the object's extended data and its extension dictionary, the
// dictionary's handle too. The objects a drawing keeps through every file
// read into it (its tables, its active viewport, its named-object
// dictionary) call it with the rest of the contents: what a file gave them
// names that file's application records and handles, which go with it.
// While the drawing's contents are retired rather than deleted, the
// dictionary is retired with them.
void DropExtensions(FcObject& object);

#pragma once

class FcGraph;

// Whether every table, record, block, block marker and entity, and every
// object of the named-object dictionary's tree and of the extension
// dictionaries, has a handle no other has; handle 0 stands for none. A
// file that gives two of them one handle is damaged, and one written so
// would be refused when opened again.
bool HandlesAreUnique(const FcGraph& graph);

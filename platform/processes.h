#pragma once

// True while a process of that id exists, ours or another user's; false
// once it has ended (or for an id no process can have).
bool ProcessIsRunning(long pid);

// The id of this process.
long CurrentProcessId();

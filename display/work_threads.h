#pragma once

#include <functional>

// Runs work on the calling thread and on threadCount - 1 threads more, and
// returns once every one has finished. The work takes its share in turn
// from what is left, so that a thread that cannot be had, or that the
// machine keeps waiting, leaves its share to the others.
void RunOnThreads(int threadCount, const std::function<void()>& work);

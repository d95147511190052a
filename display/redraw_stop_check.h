#pragma once

#include <chrono>

// How often an interactive redraw looks for input that overtakes it: long
// enough that a drag still shows a good part of the drawing between two
// stops. Zero looks after every group, so that a test can stop a redraw at
// a group of its choosing whatever the clock says.
std::chrono::milliseconds RedrawStopCheckInterval();
void SetRedrawStopCheckInterval(std::chrono::milliseconds interval);

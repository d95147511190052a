#pragma once

// The cores this process may run on, at least one. A process pinned to a
// few cores (taskset, a container's CPU set) gets that many, where the
// machine's own count would start workers that only wait for each other.
int UsableCores();

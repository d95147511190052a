#pragma once

// Every object snap mode at once: the ten bits of OSMODE.
inline constexpr int kEveryMode = 0x3FF;

// The key state of a click with Shift held.
inline constexpr int kShift = 0x04;

#pragma once

class FcFiler;

// Whether the two reals come out of the filer as the same group value:
// ASCII DXF rounds them to the filer's precision, binary DXF keeps them
// exact. A writer that leaves out a value equal to its default asks this
// instead of comparing the doubles: a value a hair from the default is
// written as the default and read back as it, and the next save would
// leave it out.
bool WritesAsSameDxfReal(const FcFiler& filer, double value, double other);

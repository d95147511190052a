#pragma once

// Angle groups hold degrees in the file and radians in the drawing.

// The radians the reader makes of the degrees of a file.
double DxfRadiansOf(double degrees);
// The degrees written for an angle: of the plain conversion and the
// doubles next to it, the one of fewest digits (the nearest of those) that
// DxfRadiansOf turns back into the very same radians, so that an angle read
// and saved again keeps its last digit. An angle no degrees give back is
// written as the nearest that some do, and saved again writes the same.
double DxfDegreesOf(double radians);

#pragma once
// The length of a quadratic curve (start, control, end), in closed form,
// shared by the quadratic motion and the quadratic path.
namespace gx {

// The closed form leaves a number only for curves that bend. When the three
// points lie on one line (or coincide) it gives NaN; the length is then
// measured along the line instead (the curve may run back over itself).
double quadCurveLength(double x0, double y0, double x1, double y1, double x2, double y2);

}  // namespace gx

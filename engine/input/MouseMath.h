#pragma once
namespace gx {
// Registers the maths over the mouse on GxMath, GxAngle and GxVelocity by
// name (input boot).
void registerMouseMath();
}  // namespace gx

#pragma once
namespace gx {
// Registers the maths over sprites on GxMath, GxAngle and GxVelocity by name
// (render boot).
void registerSpriteMath();
}  // namespace gx

#pragma once
namespace gx {
// Registers GxGradient's sprite functions by name (render boot).
void registerGradientSprites();
}  // namespace gx

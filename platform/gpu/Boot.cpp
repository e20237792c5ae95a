/*
 * Asks each GPU drawing class for its class object and discards the result; only the registration
 * matters.
 */
#include "platform/gpu/Boot.h"

#include "platform/gpu/Shader.h"
#include "platform/gpu/Vectors.h"

namespace platform {

void bootGpu() {
  (void)FloatVector::staticClass();
  (void)IntVector::staticClass();
  (void)ShaderParameter::staticClass();
  (void)ShaderInput::staticClass();
  (void)Shader::staticClass();
  (void)GraphicsShader::staticClass();
}

}  // namespace platform

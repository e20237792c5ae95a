/*
 * Calls staticClass() on the typed vectors and shader classes for its effect alone, discarding
 * what each call returns.
 */
#include "platform/shader/Boot.h"

#include "platform/shader/Shader.h"
#include "platform/shader/Vectors.h"

namespace platform {

void bootShader() {
  (void)FloatVector::staticClass();
  (void)IntVector::staticClass();
  (void)ShaderParameter::staticClass();
  (void)ShaderInput::staticClass();
  (void)Shader::staticClass();
  (void)GraphicsShader::staticClass();
}

}  // namespace platform

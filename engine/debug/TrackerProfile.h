#pragma once
// Which variables of a class a tracker window would show. Only data: nothing
// reads a profile. The lists are held as given, never copied.
#include "runtime/ClassBuilder.h"
#include "runtime/Record.h"

namespace gx {

class TrackerProfile : public rt::Object {
  GX_CLASS(TrackerProfile, rt::Object)
 public:
  rt::Value objectClass;             // a class value, or null
  rt::Ref<rt::Array> variables;      // names of the variables, or null
  rt::Ref<rt::Array> extensions;     // classes whose profiles extend this one, or null

  void construct(rt::Value objectClass = rt::Value(), rt::Ref<rt::Array> variables = nullptr,
                 rt::Ref<rt::Array> extensions = nullptr);
  // "(variables: ... | extensions: ...)"; the class is not part of it.
  std::string toString() const override;
};

}  // namespace gx

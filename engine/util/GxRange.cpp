#include "engine/util/GxRange.h"

namespace gx {

// The two registered forms.
template class GxRange<rt::Value>;
template class GxRange<int32_t>;

}  // namespace gx

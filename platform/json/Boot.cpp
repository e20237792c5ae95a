#include "platform/json/Boot.h"

#include "platform/json/JsonReader.h"

namespace platform {

void bootJson() { (void)JsonReader::staticClass(); }

}  // namespace platform

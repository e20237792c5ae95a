/*
 * Asks both JSON classes for their class objects, discarding the results.
 */
#include "platform/json/Boot.h"

#include "platform/json/JsonReader.h"
#include "platform/json/JsonWriter.h"

namespace platform {

void bootJson() {
  (void)JsonReader::staticClass();
  (void)JsonWriter::staticClass();
}

}  // namespace platform

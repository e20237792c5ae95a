/*
 * Forwards each call unchanged to a private member of gx::SharedObject, so a test checks the very
 * key and path code the store runs.
 */
#pragma once
// Tests reach a store's private path forming and file path through this.
#include <string>
#include <string_view>

#include "engine/util/SharedObject.h"

template <>
struct gxtest::Access<gx::SharedObject> {
  // Returns a reference, not a copy: it is good only while o lives.
  static const std::string& filePath_(const gx::SharedObject& o) { return o.filePath_; }
  static std::string registryKey(const rt::Value& name, const rt::Value& localPath) {
    return gx::SharedObject::registryKey(name, localPath);
  }
  static std::string formFilePath(std::string_view folder, std::string_view localPath, std::string_view name) {
    return gx::SharedObject::formFilePath(folder, localPath, name);
  }
  static std::string folderOf(std::string_view filePath) { return gx::SharedObject::folderOf(filePath); }
};

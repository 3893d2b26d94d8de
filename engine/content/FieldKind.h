#pragma once

namespace engine {

// What a content field holds; lists hold any of these (FieldInfo::isList).
enum class FieldKind : int {
  Bool = 0,
  Int = 1,
  Float = 2,
  String = 3,
  Enum = 4,
  Vec2 = 5,
  Vec3 = 6,
  Vec4 = 7,
  Color = 8,
  ObjectRef = 9,      // another object of the same file, by path
  ComponentRef = 10,  // a component of a given type on another object of the same file, by path
  TemplateRef = 11,   // a template by asset name
  Sprite = 12,        // a sprite by name
  LayerMask = 13,     // layers by name, stored as a bit mask
  Record = 14,        // a small record of named fields (see RecordFields.h)
};

const char* ToString(FieldKind kind);

}  // namespace engine

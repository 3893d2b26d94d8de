/*
 * Turns a FieldKind into the short lower-case name that stands for it in text; the reference kinds
 * drop their suffix, so ObjectRef becomes "object".
 */
#include "engine/content/FieldKind.h"

namespace engine {

const char* ToString(FieldKind kind) {
  switch (kind) {
    case FieldKind::Bool:
      return "bool";
    case FieldKind::Int:
      return "int";
    case FieldKind::Float:
      return "float";
    case FieldKind::String:
      return "string";
    case FieldKind::Enum:
      return "enum";
    case FieldKind::Vec2:
      return "vec2";
    case FieldKind::Vec3:
      return "vec3";
    case FieldKind::Vec4:
      return "vec4";
    case FieldKind::Color:
      return "color";
    case FieldKind::ObjectRef:
      return "object";
    case FieldKind::ComponentRef:
      return "component";
    case FieldKind::TemplateRef:
      return "template";
    case FieldKind::Sprite:
      return "sprite";
    case FieldKind::LayerMask:
      return "layer mask";
    case FieldKind::Record:
      return "record";
  }
  // Reached when the int behind `kind` matches no enumerator, as a cast such as FieldKind(15)
  // could produce.
  return "?";
}

}  // namespace engine

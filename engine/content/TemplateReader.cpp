/*
 * Builds a Template tree from the JSON of a template or scene in two passes. ReadNode fills the
 * nodes and their component recipes, while a NodeInfo tree of the same shape remembers the JSON,
 * scope and overrides behind each node. Finish then runs ReadFields over the final tree, where
 * references can become node addresses, and packs the field setters into the recipes. A reference
 * path is looked up in one entry of scopes_: entry 0 is the file itself, and each placed template
 * adds its own. Errors go through Problem and mostly let the reading go on, but a single one makes
 * the result null.
 */
#include "engine/content/TemplateReader.h"

#include <algorithm>
#include <array>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentLibrary.h"
#include "engine/content/ContentPath.h"
#include "engine/content/FieldCodec.h"
#include "engine/content/FieldResolver.h"
#include "engine/content/JsonDocument.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerTable.h"

namespace engine {

namespace {

constexpr std::array<const char*, 8> kObjectKeys = {"name",      "active",     "layer",    "tag",
                                                    "transform", "components", "children", "template"};
constexpr std::array<const char*, 7> kPlacedCopyKeys = {"name",      "active",   "layer",    "tag",
                                                        "transform", "template", "overrides"};

template <size_t N>
bool Allowed(const std::array<const char*, N>& keys, const std::string& key) {
  return std::any_of(keys.begin(), keys.end(), [&](const char* k) { return key == k; });
}

// An empty parent marks a top object, which gets no leading '/': "" and "Door" give "Door", then
// "Door" and "Lamp" give "Door/Lamp".
std::string Join(const std::string& parent, const std::string& name) {
  return parent.empty() ? name : parent + "/" + name;
}

// Answers plain values only; used where a value can hold no reference (transforms).
class PlainResolver : public FieldResolver {
 public:
  bool ResolveObject(const std::string&, const TemplateNode*&) override { return Fail("cannot hold a reference"); }
  bool ResolveComponent(const std::string&, std::type_index, const TemplateNode*&, size_t&) override {
    return Fail("cannot hold a reference");
  }
  bool ResolveTemplate(const std::string&, TemplatePtr&) override { return Fail("cannot hold a reference"); }
  bool ResolveLayer(const std::string&, int&) override { return Fail("cannot hold a layer"); }
};

}  // namespace

// Resolves the references of one scope: a file's own objects, or one placed copy of a template.
class TemplateReader::ScopeResolver : public FieldResolver {
 public:
  ScopeResolver(TemplateReader& reader, int scope) : reader_(reader), scope_(scope) {}

  bool ResolveObject(const std::string& path, const TemplateNode*& node) override {
    const NodeInfo* info = nullptr;
    return Find(path, info, node);
  }

  // Tests the registered prototype of each component, so a reference to a base type accepts a
  // derived component. The first match in list order wins, and `index` is its place in
  // node->components. Type names passed on the way are collected for the message.
  bool ResolveComponent(const std::string& path, std::type_index type, const TemplateNode*& node,
                        size_t& index) override {
    const ComponentRegistry& registry = reader_.library_->Registry();
    const ComponentTypeInfo* wanted = registry.Find(type);
    if (!wanted) return Fail("refers to a component type that is not registered");
    const NodeInfo* info = nullptr;
    if (!Find(path, info, node)) return false;
    std::string present;
    for (size_t i = 0; i < node->components.size(); ++i) {
      const ComponentTypeInfo* t = registry.Find(node->components[i].type);
      if (t && t->prototype && wanted->isA(*t->prototype)) {
        index = i;
        return true;
      }
      present += (present.empty() ? "" : ", ") + node->components[i].type;
    }
    // Find has already set `node`; clearing it keeps a failed call from handing back an object
    // without the wanted component.
    node = nullptr;
    return Fail("'" + path + "' has no " + wanted->name + " component" +
                (present.empty() ? std::string(" (it has none)") : " (it has " + present + ")"));
  }

  bool ResolveTemplate(const std::string& name, TemplatePtr& out) override {
    const std::string refusal = ContentPath::Refusal(name);
    if (!refusal.empty()) return Fail("template name '" + name + "' is refused: " + refusal);
    out = reader_.library_->LoadTemplate(name);
    if (!out) return Fail("template '" + name + "' could not be loaded (see templates/" + name + ".json)");
    return true;
  }

  bool ResolveLayer(const std::string& name, int& layer) override {
    layer = reader_.library_->Layers().NameToLayer(name);
    if (layer < 0) return Fail("layer '" + name + "' is not in the layer table");
    return true;
  }

 private:
  // Walks `path` from a top object of the scope down through children by exact name. The info and
  // node trees are stepped with the same child index, so they must keep the same shape. A failure
  // can leave both pointers part of the way down, so callers must go by the return value.
  bool Find(const std::string& path, const NodeInfo*& info, const TemplateNode*& node) {
    std::vector<std::string> parts;
    size_t start = 0;
    // Empty pieces are kept so that the check below refuses them: "Door//Lamp" splits into "Door",
    // "" and "Lamp", "Door/" ends in an empty piece, and an empty path is one empty piece.
    while (true) {
      const size_t end = path.find('/', start);
      parts.push_back(path.substr(start, end == std::string::npos ? std::string::npos : end - start));
      if (end == std::string::npos) break;
      start = end + 1;
    }
    for (auto& p : parts) {
      if (p.empty()) return Fail("'" + path + "' is not an object path (names separated by '/')");
    }
    const auto& tops = reader_.scopes_[static_cast<size_t>(scope_)];
    int matches = 0;
    for (const Top& t : tops) {
      if (t.name == parts[0]) {
        if (++matches == 1) {
          info = t.info;
          node = t.node;
        }
      }
    }
    if (!Unique(path, parts[0], matches)) return false;
    for (size_t i = 1; i < parts.size(); ++i) {
      matches = 0;
      const NodeInfo* nextInfo = nullptr;
      const TemplateNode* nextNode = nullptr;
      for (size_t c = 0; c < node->children.size(); ++c) {
        if (node->children[c].name == parts[i] && ++matches == 1) {
          nextInfo = &info->children[c];
          nextNode = &node->children[c];
        }
      }
      if (!Unique(path, parts[i], matches)) return false;
      info = nextInfo;
      node = nextNode;
    }
    return true;
  }

  // Siblings may share a name as long as no reference goes through it: the clash is refused only
  // here, when a path uses the name.
  bool Unique(const std::string& path, const std::string& name, int matches) {
    if (matches == 0) return Fail("'" + path + "' names no object of this file (no '" + name + "')");
    if (matches > 1) {
      return Fail("'" + path + "' is ambiguous: " + std::to_string(matches) + " objects there are named '" + name +
                  "'");
    }
    return true;
  }

  TemplateReader& reader_;
  int scope_;
};

TemplateReader::TemplateReader(ContentLibrary& library, std::string file)
    : library_(&library), file_(std::move(file)) {}

void TemplateReader::Problem(const std::string& object, const std::string& field, const std::string& message) {
  ++problems_;
  library_->Report(ContentProblem{file_, object, field, message});
}

std::shared_ptr<Template> TemplateReader::ReadTemplate(const std::string& name, const nlohmann::json& doc) {
  scopes_.assign(1, {});
  TemplateNode root;
  NodeInfo info;
  // False from ReadNode means a limit stopped the read; a true result can still leave problems
  // behind, hence the second test. `doc` must outlive Finish, because the NodeInfo tree points
  // into it.
  if (!ReadNode(doc, "", 0, 1, root, info) || problems_ > 0) return nullptr;
  auto tmpl = std::make_shared<Template>(name, std::move(root));
  return Finish(std::move(tmpl), info, false);
}

// Makes a root named after the scene, with the entries of "objects" as its children. They are read
// with an empty parent path and depth 1, so the root appears in no path and does not count towards
// the nesting limit. A scene without "objects" is an empty one, not an error.
std::shared_ptr<Template> TemplateReader::ReadScene(const std::string& name, const nlohmann::json& doc) {
  scopes_.assign(1, {});
  if (!doc.is_object()) {
    Problem("", "", std::string("a scene file holds an object with \"objects\", not ") + JsonDocument::KindName(doc));
    return nullptr;
  }
  for (auto& [key, value] : doc.items()) {
    if (key != "objects") Problem("", key, "unknown key; a scene file holds \"objects\"");
  }
  TemplateNode root;
  root.name = name;
  NodeInfo info;
  info.json = &doc;
  const auto it = doc.find("objects");
  if (it != doc.end()) {
    if (!it->is_array()) {
      Problem("", "objects", std::string("needs a list of objects, not ") + JsonDocument::KindName(*it));
    } else {
      root.children.resize(it->size());
      info.children.resize(it->size());
      for (size_t i = 0; i < it->size(); ++i) {
        if (!ReadNode((*it)[i], "", 0, 1, root.children[i], info.children[i])) break;
      }
    }
  }
  if (problems_ > 0) return nullptr;
  auto tmpl = std::make_shared<Template>(name, std::move(root));
  return Finish(std::move(tmpl), info, true);
}

std::shared_ptr<Template> TemplateReader::Finish(std::shared_ptr<Template> tmpl, const NodeInfo& rootInfo, bool scene) {
  // The tree is final now: node addresses stay put for the template's life.
  TemplateNode& root = tmpl->Root();
  if (scene) {
    // The scene root is left out of the scope, so each object is a top by itself. All tops are
    // collected before the first ReadFields, which lets an object refer to one further down the
    // list.
    for (size_t i = 0; i < root.children.size(); ++i) {
      scopes_[0].push_back(Top{root.children[i].name, &rootInfo.children[i], &root.children[i]});
      CollectTops(rootInfo.children[i], root.children[i]);
    }
    for (size_t i = 0; i < root.children.size(); ++i) ReadFields(rootInfo.children[i], root.children[i]);
  } else {
    scopes_[0].push_back(Top{root.name, &rootInfo, &root});
    CollectTops(rootInfo, root);
    ReadFields(rootInfo, root);
  }
  if (problems_ > 0) return nullptr;
  return tmpl;
}

// Files the root of each placed copy under its scope by the name it had inside the template. With
// a template root "Door" placed as "FrontDoor", the template's own path "Door/Lamp" still resolves
// in the copy's scope, while the surrounding file uses "FrontDoor/Lamp". It stores node addresses,
// so it must run after the root has moved into the Template.
void TemplateReader::CollectTops(const NodeInfo& info, const TemplateNode& node) {
  for (const auto& [scope, name] : info.topOf) scopes_[static_cast<size_t>(scope)].push_back(Top{name, &info, &node});
  for (size_t i = 0; i < node.children.size(); ++i) CollectTops(info.children[i], node.children[i]);
}

// Fills `node` and `info` from one JSON object and recurses into its children. False means a
// nesting or object limit was passed and the whole read must stop; other faults are reported and
// return true, so siblings are still checked.
bool TemplateReader::ReadNode(const nlohmann::json& j, const std::string& parentPath, int scope, int depth,
                              TemplateNode& node, NodeInfo& info) {
  if (depth > ContentLibrary::kMaxDepth) {
    Problem(parentPath, "children",
            "objects are nested more than " + std::to_string(ContentLibrary::kMaxDepth) + " levels deep");
    return false;
  }
  if (++objects_ > ContentLibrary::kMaxObjects) {
    Problem(parentPath, "", "more than " + std::to_string(ContentLibrary::kMaxObjects) + " objects in one file");
    return false;
  }
  if (!j.is_object()) {
    Problem(parentPath, "",
            std::string("an object must be written as a JSON object, not ") + JsonDocument::KindName(j));
    return true;
  }
  if (j.contains("template")) return ReadPlacedCopy(j, parentPath, depth, node, info);

  info.json = &j;
  info.scope = scope;
  const auto nameIt = j.find("name");
  std::string path =
      Join(parentPath, nameIt != j.end() && nameIt->is_string() ? nameIt->get<std::string>() : node.name);
  for (auto& [key, value] : j.items()) {
    if (!Allowed(kObjectKeys, key)) {
      Problem(path, key, "unknown key; an object has name, active, layer, tag, transform, components, children");
    }
  }
  ReadCommon(j, path, node);
  info.path = Join(parentPath, node.name);

  const auto comps = j.find("components");
  if (comps != j.end()) {
    if (!comps->is_array()) {
      Problem(info.path, "components",
              std::string("needs a list of components, not ") + JsonDocument::KindName(*comps));
    } else {
      for (const auto& c : *comps) {
        ComponentRecipe recipe;
        const auto type = c.is_object() ? c.find("type") : c.end();
        if (!c.is_object() || type == c.end() || !type->is_string()) {
          Problem(info.path, "components", "each component is an object with a \"type\" name");
        } else if (const ComponentTypeInfo* t = library_->Registry().Find(type->get<std::string>())) {
          recipe.type = t->name;
          recipe.create = [make = t->make](GameObject& go) -> Component& { return go.AddComponent(make()); };
        } else {
          Problem(info.path, type->get<std::string>(), "unknown component type '" + type->get<std::string>() + "'");
        }
        // Pushed for refused entries too, so that component i of the node stays entry i of the
        // JSON list, as ReadFields pairs them by index.
        node.components.push_back(std::move(recipe));
      }
    }
  }

  const auto kids = j.find("children");
  if (kids != j.end()) {
    if (!kids->is_array()) {
      Problem(info.path, "children", std::string("needs a list of objects, not ") + JsonDocument::KindName(*kids));
    } else {
      // Sized together so that child i of the node and child i of the info describe the same JSON
      // entry, a pairing the later passes rely on without a check.
      node.children.resize(kids->size());
      info.children.resize(kids->size());
      for (size_t i = 0; i < kids->size(); ++i) {
        if (!ReadNode((*kids)[i], info.path, scope, depth + 1, node.children[i], info.children[i])) return false;
      }
    }
  }
  return true;
}

// Reads the template's document into this node, then lays the placement's own values on top. The
// order matters: the name is recorded for the scope before ReadCommon can replace it, and
// overrides are checked once the template has supplied the components they name.
bool TemplateReader::ReadPlacedCopy(const nlohmann::json& j, const std::string& parentPath, int depth,
                                    TemplateNode& node, NodeInfo& info) {
  const nlohmann::json& ref = j["template"];
  const auto nameIt = j.find("name");
  const std::string shownPath =
      Join(parentPath, nameIt != j.end() && nameIt->is_string() ? nameIt->get<std::string>() : "GameObject");
  for (auto& [key, value] : j.items()) {
    if (!Allowed(kPlacedCopyKeys, key)) {
      Problem(shownPath, key, "a placed template takes only name, active, layer, tag, transform and overrides");
    }
  }
  if (!ref.is_string()) {
    Problem(shownPath, "template", std::string("needs a template name, not ") + JsonDocument::KindName(ref));
    return true;
  }
  const std::string name = ref.get<std::string>();
  const std::string refusal = ContentPath::Refusal(name);
  if (!refusal.empty()) {
    Problem(shownPath, "template", "template name '" + name + "' is refused: " + refusal);
    return true;
  }
  // The loaded template is only tested for null; the copy is read from the document, because each
  // copy needs recipes whose references point into its own nodes.
  if (!library_->LoadTemplate(name)) {
    Problem(shownPath, "template", "template '" + name + "' could not be loaded (see templates/" + name + ".json)");
    return true;
  }
  const nlohmann::json* doc = library_->TemplateDocument(name);
  if (!doc) {
    Problem(shownPath, "template", "template '" + name + "' has no document");
    return true;
  }
  // The size before the append is the new entry's index: 1 when only the file's own scope exists.
  // An index is kept, not a reference, because nested copies append more scopes, which can move
  // the vector's elements.
  const int scope = static_cast<int>(scopes_.size());
  scopes_.emplace_back();
  if (!ReadNode(*doc, parentPath, scope, depth, node, info)) return false;
  // A variant's root is the top of its own scope and of the scope of each template it places.
  info.topOf.emplace_back(scope, node.name);
  // The placement's own values win over the template's.
  ReadCommon(j, shownPath, node);
  info.path = Join(parentPath, node.name);
  ReadOverrides(j, info.path, name, node, info);
  return true;
}

// Checks only the shape of the overrides: each type must exist on the template's root and hold an
// object. Field names and values wait for ReadFields, since references need the final tree.
void TemplateReader::ReadOverrides(const nlohmann::json& j, const std::string& path, const std::string& templateName,
                                   const TemplateNode& node, NodeInfo& info) {
  const auto it = j.find("overrides");
  if (it == j.end()) return;
  if (!it->is_object()) {
    Problem(path, "overrides",
            std::string("needs an object of component types and their fields, not ") + JsonDocument::KindName(*it));
    return;
  }
  bool ok = true;
  for (auto& item : it->items()) {
    // Named references, not a structured binding: clang 14 cannot capture a binding in the lambda below.
    const std::string& type = item.key();
    const nlohmann::json& fields = item.value();
    const bool present = std::any_of(node.components.begin(), node.components.end(),
                                     [&](const ComponentRecipe& c) { return c.type == type; });
    if (!present) {
      std::string has;
      for (const ComponentRecipe& c : node.components) has += (has.empty() ? "" : ", ") + c.type;
      Problem(path, "overrides." + type,
              "template '" + templateName + "' has no " + type + " component on its root" +
                  (has.empty() ? std::string(" (it has none)") : " (it has " + has + ")"));
      ok = false;
    } else if (!fields.is_object()) {
      Problem(path, "overrides." + type,
              std::string("needs an object of fields and their values, not ") + JsonDocument::KindName(fields));
      ok = false;
    }
  }
  // Stored whole or not at all. When the template is itself a variant, its inner overrides were
  // pushed during ReadNode, so the outermost placement comes last: 10 in the template, 20 in the
  // variant and 30 here ends as 30.
  if (ok) info.overrides.push_back(&*it);
}

// A key that is absent or refused leaves the node's value as it was. ReadPlacedCopy relies on this
// when it calls here for a node the template has filled: a placement with only "name" keeps the
// template's layer, tag and transform.
bool TemplateReader::ReadCommon(const nlohmann::json& j, const std::string& path, TemplateNode& node) {
  const int before = problems_;
  if (const auto it = j.find("name"); it != j.end()) {
    if (!it->is_string() || it->get_ref<const std::string&>().empty()) {
      Problem(path, "name", "needs a non-empty string");
    } else if (it->get_ref<const std::string&>().find('/') != std::string::npos) {
      Problem(path, "name", "an object name cannot hold '/', which separates the names of a path");
    } else {
      node.name = it->get<std::string>();
    }
  }
  if (const auto it = j.find("active"); it != j.end()) {
    if (!it->is_boolean()) {
      Problem(path, "active", std::string("needs true or false, not ") + JsonDocument::KindName(*it));
    } else {
      node.active = it->get<bool>();
    }
  }
  if (const auto it = j.find("layer"); it != j.end()) {
    if (it->is_string()) {
      const int layer = library_->Layers().NameToLayer(it->get<std::string>());
      if (layer < 0) {
        Problem(path, "layer", "layer '" + it->get<std::string>() + "' is not in the layer table");
      } else {
        node.layer = layer;
      }
    } else if (it->is_number_integer() && it->get<std::int64_t>() >= 0 &&
               it->get<std::int64_t>() < LayerTable::kCount) {
      // The range is tested on the 64-bit value before the cast, so 4294967296 is refused instead
      // of wrapping to layer 0; 5.0 is refused too, because it parses as a floating number.
      node.layer = static_cast<int>(it->get<std::int64_t>());
    } else {
      Problem(path, "layer", "needs a layer name or a layer number from 0 to 31");
    }
  }
  if (const auto it = j.find("tag"); it != j.end()) {
    if (!it->is_string()) {
      Problem(path, "tag", std::string("needs a tag name, not ") + JsonDocument::KindName(*it));
    } else if (!library_->Layers().HasTag(it->get<std::string>())) {
      Problem(path, "tag", "tag '" + it->get<std::string>() + "' is not in the tag list");
    } else {
      node.tag = it->get<std::string>();
    }
  }
  if (const auto it = j.find("transform"); it != j.end()) ReadTransform(*it, path, node);
  return problems_ == before;
}

// Each part is stored on its own, so a placement that gives only "position" keeps the template's
// rotation and scale. Rotation is written as three angles and stored as a quaternion.
bool TemplateReader::ReadTransform(const nlohmann::json& j, const std::string& path, TemplateNode& node) {
  if (!j.is_object()) {
    Problem(path, "transform",
            std::string("needs an object with position, rotation, scale, not ") + JsonDocument::KindName(j));
    return false;
  }
  PlainResolver plain;
  bool ok = true;
  for (auto& [key, value] : j.items()) {
    Vec3 v{0.0f};
    if (key != "position" && key != "rotation" && key != "scale") {
      Problem(path, "transform." + key, "unknown key; a transform has position, rotation (degrees), scale");
      ok = false;
    } else if (!codec::ReadVec<3>(value, v, plain)) {
      Problem(path, "transform." + key, plain.error);
      ok = false;
    } else if (key == "position") {
      node.position = v;
    } else if (key == "rotation") {
      node.rotation = EulerToQuat(v);
    } else {
      node.scale = v;
    }
  }
  return ok;
}

// Gathers the setters of each component from its JSON entry and then from the overrides, and
// stores them as recipe.configure. For a placed copy info.json is the template's document, so the
// entry comes from there.
void TemplateReader::ReadFields(const NodeInfo& info, TemplateNode& node) {
  const ComponentRegistry& registry = library_->Registry();
  // The condition below must test info.json first: without it `comps` is an empty iterator that
  // cannot be compared or read.
  const auto comps = info.json ? info.json->find("components") : nlohmann::json::const_iterator();
  if (info.json && comps != info.json->end() && comps->is_array()) {
    for (size_t i = 0; i < node.components.size() && i < comps->size(); ++i) {
      ComponentRecipe& recipe = node.components[i];
      const ComponentTypeInfo* type = registry.Find(recipe.type);
      if (!type) continue;
      std::vector<FieldSetter> setters;
      bool enabled = true;
      ReadComponentFields((*comps)[i], true, info, *type, setters, enabled);
      // Setters run in order: an override's value lands after the template's.
      for (const nlohmann::json* overrides : info.overrides) {
        // Overrides are looked up by type name, so two components of the same type on the root
        // both receive them.
        if (const auto o = overrides->find(recipe.type); o != overrides->end()) {
          ReadComponentFields(*o, false, info, *type, setters, enabled);
        }
      }
      recipe.configure = [setters = std::move(setters), enabled](Component& c, InstantiateContext& ctx) {
        for (const FieldSetter& s : setters) s(c, ctx);
        // Disabled after the setters have run, whatever the key order in the file. The last
        // "enabled" read decides: an override of true brings back a component the template turned
        // off.
        if (!enabled) c.Enabled(false);
      };
    }
  }
  for (size_t i = 0; i < node.children.size(); ++i) ReadFields(info.children[i], node.children[i]);
}

// Serves both a component's own entry and an override. In an override the component type is the
// outer key, so a "type" inside it is looked up as a field. Setters are appended and `enabled`
// changes only when given, so a later call builds on the earlier one.
void TemplateReader::ReadComponentFields(const nlohmann::json& fields, bool ownEntry, const NodeInfo& info,
                                         const ComponentTypeInfo& type, std::vector<FieldSetter>& setters,
                                         bool& enabled) {
  for (auto& [key, value] : fields.items()) {
    if (ownEntry && key == "type") continue;
    const std::string field = type.name + "." + key;
    if (key == "enabled") {
      if (!value.is_boolean()) {
        Problem(info.path, field, std::string("needs true or false, not ") + JsonDocument::KindName(value));
      } else {
        enabled = value.get<bool>();
      }
      continue;
    }
    const FieldInfo* f = type.FindField(key);
    if (!f) {
      Problem(info.path, field, "unknown field of " + type.name);
      continue;
    }
    // A new resolver for each field keeps an error text from carrying over to the next. With
    // info.scope, references in a placed copy, its overrides included, resolve among the copy's
    // own objects.
    ScopeResolver resolver(*this, info.scope);
    FieldSetter setter = f->read(value, resolver);
    if (!setter) {
      Problem(info.path, field, resolver.error.empty() ? "refused" : resolver.error);
      continue;
    }
    setters.push_back(std::move(setter));
  }
}

}  // namespace engine

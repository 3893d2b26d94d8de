#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Template.h"

namespace engine {

class ContentLibrary;

// Turns one parsed scene or template file into a Template, in two passes: first the whole object tree
// (so that template nodes no longer move), then every component's fields, whose references are
// resolved to nodes of that finished tree. Objects placed from another template are expanded in place
// and resolve their own references inside their copy. Problems go to the library, named after `file`.
class TemplateReader {
 public:
  TemplateReader(ContentLibrary& library, std::string file);

  // A template file: one object, with children.
  std::shared_ptr<Template> ReadTemplate(const std::string& name, const nlohmann::json& doc);
  // A scene file: {"objects": [...]}. The answer's root stands for the scene; its children are the
  // scene's root objects.
  std::shared_ptr<Template> ReadScene(const std::string& name, const nlohmann::json& doc);

  int ProblemCount() const { return problems_; }

 private:
  struct NodeInfo {
    const nlohmann::json* json = nullptr;  // the object's own JSON (its template's, for a placed copy)
    std::string path;                      // for messages
    int scope = 0;                         // the scope its components' references resolve in
    // For a placed copy, each scope this object is the top of, with its name there: one for a plain
    // template, one more for every template a variant places in turn (innermost first).
    std::vector<std::pair<int, std::string>> topOf;
    // A placed copy's field overrides for the components of its root, {"Type": {"field": value}}: a
    // variant's first, then the placement's, each later one winning.
    std::vector<const nlohmann::json*> overrides;
    std::vector<NodeInfo> children;
  };
  struct Top {
    std::string name;
    const NodeInfo* info = nullptr;
    const TemplateNode* node = nullptr;
  };
  class ScopeResolver;

  bool ReadNode(const nlohmann::json& j, const std::string& parentPath, int scope, int depth, TemplateNode& node,
                NodeInfo& info);
  bool ReadPlacedCopy(const nlohmann::json& j, const std::string& parentPath, int depth, TemplateNode& node,
                      NodeInfo& info);
  bool ReadCommon(const nlohmann::json& j, const std::string& path, TemplateNode& node);
  bool ReadTransform(const nlohmann::json& j, const std::string& path, TemplateNode& node);
  void CollectTops(const NodeInfo& info, const TemplateNode& node);
  void ReadOverrides(const nlohmann::json& j, const std::string& path, const std::string& templateName,
                     const TemplateNode& node, NodeInfo& info);
  void ReadFields(const NodeInfo& info, TemplateNode& node);
  // The fields of one component entry (`ownEntry`: the component's own, with its "type") or of an
  // override of it, as setters appended to `setters`.
  void ReadComponentFields(const nlohmann::json& fields, bool ownEntry, const NodeInfo& info,
                           const ComponentTypeInfo& type, std::vector<FieldSetter>& setters, bool& enabled);
  std::shared_ptr<Template> Finish(std::shared_ptr<Template> tmpl, const NodeInfo& rootInfo, bool scene);
  void Problem(const std::string& object, const std::string& field, const std::string& message);

  ContentLibrary* library_;
  std::string file_;
  std::vector<std::vector<Top>> scopes_;
  size_t objects_ = 0;
  int problems_ = 0;
};

}  // namespace engine

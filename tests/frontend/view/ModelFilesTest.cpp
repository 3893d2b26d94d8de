// The shipped models: every mesh name the content uses has a model file, and every model file reads.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "frontend/render/GltfMeshLoader.h"

namespace {

const std::string kContent = std::string(SWINGRUN_SOURCE_DIR) + "/content";

// Walks the whole document, since components sit at different depths. Names go into a set, so a
// mesh used by many objects is loaded once by the test below.
void CollectMeshNames(const nlohmann::json& j, std::set<std::string>& out) {
  if (j.is_object()) {
    if (j.value("type", "") == "MeshRenderer" && j.contains("Mesh") && j["Mesh"].is_string()) {
      out.insert(j["Mesh"].get<std::string>());
    }
    for (const auto& [key, value] : j.items()) CollectMeshNames(value, out);
  } else if (j.is_array()) {
    for (const auto& value : j) CollectMeshNames(value, out);
  }
}

TEST(ModelFiles, EveryMeshNameOfTheContentHasAModelThatReads) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(kContent)) {
    if (entry.path().extension() != ".json") continue;
    std::ifstream in(entry.path());
    // With exceptions off, text that does not parse gives a discarded value. That is neither
    // object nor array, so the walk adds no name from it.
    CollectMeshNames(nlohmann::json::parse(in, nullptr, false), names);
  }
  // Without a name the loop below would check nothing and the test would pass.
  ASSERT_FALSE(names.empty());
  for (const std::string& name : names) {
    frontend::MeshData mesh;
    std::string error;
    EXPECT_TRUE(frontend::LoadGltfMesh(kContent + "/meshes/" + name + ".glb", mesh, &error)) << name << ": " << error;
    // Twelve indices make four triangles, so a model needs more than a tetrahedron's worth to
    // pass.
    EXPECT_GT(mesh.indices.size(), 12u) << name;
  }
}

// Every part of a figure in a template, placed where its object stands at rest: the lowest and
// highest points of the whole figure.
void FigureHeight(const nlohmann::json& node, float y, float& lo, float& hi, int& parts) {
  if (node.contains("transform")) {
    const auto& t = node["transform"];
    // Heights are summed along y without turning anything, so a rotated part would be measured
    // wrongly.
    EXPECT_FALSE(t.contains("rotation")) << node.value("name", "");
    // y is this call's own copy: a child at -0.4 under a parent at 1.0 is measured from 0.6, and
    // its siblings still start from 1.0.
    if (t.contains("position")) y += t["position"][1].get<float>();
  }
  for (const auto& c : node.value("components", nlohmann::json::array())) {
    if (c.value("type", "") != "MeshRenderer") continue;
    frontend::MeshData mesh;
    std::string error;
    const std::string name = c.value("Mesh", "");
    // A failed assertion leaves just this call. The callers go on with the other children, and the
    // part is missing from the count.
    ASSERT_TRUE(frontend::LoadGltfMesh(kContent + "/meshes/" + name + ".glb", mesh, &error)) << error;
    ++parts;
    for (const auto& v : mesh.vertices) {
      lo = std::min(lo, y + v.position.y);
      hi = std::max(hi, y + v.position.y);
    }
  }
  for (const auto& child : node.value("children", nlohmann::json::array())) FigureHeight(child, y, lo, hi, parts);
}

TEST(ModelFiles, TheEnemysLimbsPutTogetherStandOnTheirFeetAsTallAsItsCapsule) {
  std::ifstream in(kContent + "/templates/Enemy.json");
  const nlohmann::json enemy = nlohmann::json::parse(in, nullptr, false);
  ASSERT_TRUE(enemy.is_object());
  // The bounds start reversed so that the first vertex replaces both. If no vertex is read they
  // stay far out and the height checks fail.
  float lo = 1e9f, hi = -1e9f;
  int parts = 0;
  FigureHeight(enemy, 0.0f, lo, hi, parts);
  EXPECT_EQ(parts, 11);  // a part per limb
  EXPECT_NEAR(lo, 0.0f, 0.04f);
  EXPECT_NEAR(hi, 1.9f, 0.1f);  // the enemy's collider is a capsule 2 high from its feet
}

TEST(ModelFiles, AMissingOrBrokenFileIsRefusedWithItsNameAndWhy) {
  const std::string dir = testing::TempDir() + "/model_files_" + std::to_string(getpid());
  std::filesystem::create_directories(dir);
  {
    std::ofstream(dir + "/garbage.glb") << "this is not a model";
    std::ofstream(dir + "/empty.gltf") << R"({"asset": {"version": "2.0"}})";
    // The same 12 bytes serve as one position and as three indices. With a single vertex, 0 is the
    // one valid index.
    std::ofstream(dir + "/bad_index.gltf")
        << R"({"asset":{"version":"2.0"},"buffers":[{"byteLength":12,"uri":"data:application/octet-stream;base64,BQAAAAAAAAAAAAAA"}],)"
        << R"("bufferViews":[{"buffer":0,"byteLength":12}],"accessors":[{"bufferView":0,"componentType":5126,"count":1,"type":"VEC3"},)"
        << R"({"bufferView":0,"componentType":5125,"count":3,"type":"SCALAR"}],"meshes":[{"primitives":[{"attributes":{"POSITION":0},"indices":1}]}],)"
        << R"("nodes":[{"mesh":0}],"scenes":[{"nodes":[0]}]})";
  }
  struct Case {
    const char* file;
    const char* says;
  } cases[] = {{"missing.glb", "missing.glb"},
               {"garbage.glb", "garbage.glb"},
               {"empty.gltf", "no triangles"},
               {"bad_index.gltf", "out of range"}};
  for (const Case& c : cases) {
    frontend::MeshData mesh;
    std::string error;
    EXPECT_FALSE(frontend::LoadGltfMesh(dir + "/" + c.file, mesh, &error)) << c.file;
    // The first two cases look for the file's name in the error, the last two for the reason.
    EXPECT_NE(error.find(c.says), std::string::npos) << c.file << ": " << error;
    // A refused load must leave the mesh empty, even where some of the data could be read.
    EXPECT_TRUE(mesh.Empty()) << c.file;
  }
}

}  // namespace

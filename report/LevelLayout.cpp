/*
 * Loads a level into a private engine, reduces it to points and boxes on the ground plane, and
 * turns that into JSON. Both public readers open a ContentEngine that lives only for the call, so
 * the layout holds plain copies and nothing that points into the scene. The start, weapon, enemies
 * and spawners come from the first LevelController; the other areas come from classifying the box
 * colliders.
 */
#include "report/LevelLayout.h"

#include <memory>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentLibrary.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/GameModule.h"
#include "game/combat/EnemyBrain.h"
#include "game/combat/EnemyKiller.h"
#include "game/combat/EnemyWall.h"
#include "game/combat/FinishSpawner.h"
#include "game/flow/LevelController.h"
#include "game/hero/RotatePlace.h"
#include "game/ui/UiComponents.h"
#include "report/Rounded.h"
#include "report/WeaponName.h"

namespace report {

namespace {

MapPoint Ground(const engine::Vec3& p) { return {p.x, p.z}; }

// The corners are worked out in the box's local space and then transformed, so the node's own
// placement applies. A box of 4 by 2 centred on its node starts as (-2,-1), (2,-1), (2,1), (-2,1),
// which runs round the edge and can be drawn as a polygon. They are taken at the box's middle
// height, so a tilted box yields its middle slice, not its full shadow.
MapQuad Footprint(const engine::BoxCollider& box) {
  const engine::Transform& node = box.transform();
  const engine::Vec3 c = box.Center();
  const engine::Vec3 h = box.Size() * 0.5f;
  return {Ground(node.TransformPoint(c + engine::Vec3(-h.x, 0.0f, -h.z))),
          Ground(node.TransformPoint(c + engine::Vec3(h.x, 0.0f, -h.z))),
          Ground(node.TransformPoint(c + engine::Vec3(h.x, 0.0f, h.z))),
          Ground(node.TransformPoint(c + engine::Vec3(-h.x, 0.0f, h.z)))};
}

// An engine with the game's component types and the content's scene list; null with `error` set when
// the content cannot be played.
struct ContentEngine {
  std::unique_ptr<engine::Engine> engine;
  std::shared_ptr<engine::ContentLibrary> library;
  std::string errors;  // errors logged

  // The shutdown runs before any member is destroyed, so the library and the `errors` string that
  // the log sink writes to still exist during it.
  ~ContentEngine() {
    if (engine) engine->Shutdown();
  }

  // On failure the engine stays set, and the destructor still shuts it down.
  bool Open(const std::string& content, std::string* error) {
    engine = std::make_unique<engine::Engine>();
    engine->GetLogger().SetConsoleLevel(engine::LogLevel::Error);
    // The sink keeps `this`, so the object must stay where it is; the unique_ptr and the declared
    // destructor rule out copies and moves. It is added before the types and the library, so
    // errors logged while those are installed are collected as well.
    engine->GetLogger().AddSink([this](const engine::LogLine& line) {
      if (line.level >= engine::LogLevel::Error) errors += "\n  " + line.text;
    });
    game::Install(*engine);
    RegisterUiComponents(engine->GetSystem<engine::ComponentRegistry>());
    library = std::make_shared<engine::ContentLibrary>(content, engine->GetSystem<engine::ComponentRegistry>(),
                                                       engine->Layers());
    if (!library->InstallInto(*engine)) {
      std::string why = "the content in " + content + " cannot be played";
      for (const auto& p : library->Problems()) why += "\n  " + p.ToString();
      if (error) *error = why;
      return false;
    }
    return true;
  }
};

}  // namespace

int ContentLevelCount(const std::string& content, std::string* error) {
  ContentEngine e;
  if (!e.Open(content, error)) return -1;
  // Index 0 is the main scene, so a list of 31 scenes has 30 levels.
  return e.engine->Scenes().SceneCountInList() - 1;
}

std::optional<LevelLayout> ReadLevelLayout(const std::string& content, int number, std::string* error) {
  ContentEngine e;
  if (!e.Open(content, error)) return std::nullopt;
  engine::SceneManager& scenes = e.engine->Scenes();
  // With the main scene at index 0, a level's number is also its index in the scene list; for 31
  // scenes, 1 to 30 pass.
  if (number < 1 || number >= scenes.SceneCountInList()) {
    if (error) *error = "the content has no level " + std::to_string(number);
    return std::nullopt;
  }
  if (!scenes.LoadScene(number)) {
    if (error) *error = "level " + std::to_string(number) + " cannot be built" + e.errors;
    return std::nullopt;
  }
  engine::Engine& engine = *e.engine;
  LevelLayout layout;
  layout.scene = scenes.Name(scenes.GetSceneAt(0));
  const auto controllers = engine.FindObjectsOfType<LevelController>();
  // Without a controller the start, weapon, enemies and spawners keep their defaults, and the
  // boxes below are still read.
  if (!controllers.empty()) {
    LevelController& level = *controllers.front();
    layout.start = Ground(level.transform().Position());
    layout.startForward = Ground(level.transform().Forward());
    layout.weapon = WeaponName(level.Weapon());
    for (const auto& ref : level._enemies) {
      // References that no longer resolve are passed over, so the layout can list fewer enemies
      // than the controller does.
      if (EnemyBrain* enemy = ref.Get()) {
        layout.enemies.push_back(
            {enemy->gameObject()->Name(), Ground(enemy->transform().Position()), enemy->TriggerDistanceValue()});
      }
    }
    for (const auto& ref : level._spawners) {
      if (FinishSpawner* spawner = ref.Get()) layout.spawners.push_back(Ground(spawner->transform().Position()));
    }
  }
  const int finishLayer = engine.Layers().NameToLayer("Finish");
  for (engine::BoxCollider* box : engine.FindObjectsOfType<engine::BoxCollider>(true)) {
    engine::GameObject& object = *box->gameObject();
    // The first match decides, so the order matters: a turn pad that is also a trigger on the
    // finish layer counts as a pad. Triggers that match nothing are left out, and so are solid
    // boxes on or under a Rigidbody or an EnemyBrain, which would otherwise be drawn as track.
    if (RotatePlace* pad = object.GetComponent<RotatePlace>()) {
      layout.turnPads.push_back({Footprint(*box), pad->_rotateSide == Side::Left ? "Left" : "Right"});
    } else if (object.GetComponent<EnemyWall>()) {
      layout.walls.push_back(Footprint(*box));
    } else if (object.GetComponent<EnemyKiller>()) {
      layout.killZones.push_back(Footprint(*box));
    } else if (box->IsTrigger() && (object.Layer() == finishLayer || object.CompareTag("Finish"))) {
      layout.finish.push_back(Footprint(*box));
    } else if (!box->IsTrigger() && !object.GetComponentInParent<engine::Rigidbody>() &&
               !object.GetComponentInParent<EnemyBrain>()) {
      // What stands still and is walked on: the track and the arena.
      layout.track.push_back(Footprint(*box));
    }
  }
  return layout;
}

namespace {

nlohmann::json PointJson(const MapPoint& p) { return nlohmann::json::array({Rounded(p.x), Rounded(p.z)}); }

nlohmann::json QuadJson(const MapQuad& q) {
  nlohmann::json out = nlohmann::json::array();
  for (const MapPoint& p : q) out.push_back(PointJson(p));
  return out;
}

nlohmann::json QuadsJson(const std::vector<MapQuad>& quads) {
  // Starting from an explicit array makes an empty list come out as [] instead of null.
  nlohmann::json out = nlohmann::json::array();
  for (const MapQuad& q : quads) out.push_back(QuadJson(q));
  return out;
}

}  // namespace

// The scene and weapon are not written here; the level report puts them beside the layout in each
// level's entry.
nlohmann::json ToJson(const LevelLayout& l) {
  nlohmann::json pads = nlohmann::json::array();
  for (const MapTurnPad& p : l.turnPads) pads.push_back({{"area", QuadJson(p.area)}, {"side", p.side}});
  nlohmann::json enemies = nlohmann::json::array();
  for (const MapEnemy& e : l.enemies) {
    enemies.push_back({{"name", e.name}, {"at", PointJson(e.at)}, {"trigger_distance", Rounded(e.triggerDistance)}});
  }
  nlohmann::json spawners = nlohmann::json::array();
  for (const MapPoint& p : l.spawners) spawners.push_back(PointJson(p));
  return {{"start", PointJson(l.start)},   {"start_forward", PointJson(l.startForward)},
          {"track", QuadsJson(l.track)},   {"turn_pads", pads},
          {"walls", QuadsJson(l.walls)},   {"kill_zones", QuadsJson(l.killZones)},
          {"finish", QuadsJson(l.finish)}, {"enemies", enemies},
          {"spawners", spawners}};
}

}  // namespace report

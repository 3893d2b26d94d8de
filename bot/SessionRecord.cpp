/*
 * Captures a running game as pointer events, notes, frame lengths and state hashes, and drives an
 * engine from such a record while comparing the hashes. SessionRecorder feeds a writer from
 * listeners on the UI events and the advert cards, with BeforeTick and AfterTick called around
 * each tick. RecordPlayer applies the same inputs in the order notes, pointers, tick. Both sides
 * use CheckpointHash, so changing what it covers makes existing records mismatch. The JSON helpers
 * turn stored values and advert settings into JSON and back.
 */
#include "bot/SessionRecord.h"

#include <cmath>
#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/platform/Platform.h"
#include "engine/platform/SettingsStore.h"
#include "engine/platform/Sha256.h"
#include "engine/record/RecordSink.h"
#include "engine/record/RecordWriter.h"
#include "engine/record/StateHash.h"
#include "engine/services/AdDesktopService.h"
#include "engine/services/AdServices.h"
#include "engine/slicer/Slicer.h"
#include "engine/ui/InputState.h"
#include "engine/ui/UiEventSystem.h"
#include "game/save/SLS.h"

namespace bot {

namespace {

// The key the save document lives under.
constexpr const char* kSaveKey = "Data";

std::string Hex64(std::uint64_t v) {
  // Sixteen hex digits and the terminating null. The zero padding keeps hashes equally wide: 255
  // becomes "00000000000000ff".
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(v));
  return text;
}

// Returns false so that callers can report and leave in one statement; a null `error` just drops
// the text.
bool Fail(std::string* error, std::string why) {
  if (error) *error = std::move(why);
  return false;
}

}  // namespace

nlohmann::json StoredValues(engine::SettingsStore& store) {
  // Made an object explicitly: an empty store then gives {} and not null, which
  // RestoreStoredValues would refuse.
  nlohmann::json out = nlohmann::json::object();
  for (const std::string& key : store.Keys()) {
    const auto kind = store.KindOf(key);
    if (!kind) continue;  // a value of no kind of ours: the game never reads it
    switch (*kind) {
      case engine::SettingKind::Int:
        // The kind is kept beside the value, so that an int 1 and a float 1.0 each go back through
        // the setter of their own type.
        out[key] = {{"int", store.GetInt(key)}};
        break;
      case engine::SettingKind::Float:
        out[key] = {{"float", store.GetFloat(key)}};
        break;
      case engine::SettingKind::String:
        out[key] = {{"string", store.GetString(key)}};
        break;
    }
  }
  return out;
}

// Values are stored one by one with no rollback: on false, the entries before the bad one are
// already in the store.
bool RestoreStoredValues(const nlohmann::json& values, engine::SettingsStore& store, std::string* error) {
  if (!values.is_object()) return Fail(error, "the profile is not an object of stored values");
  for (auto it = values.begin(); it != values.end(); ++it) {
    const nlohmann::json& v = it.value();
    const std::string& key = it.key();
    if (!v.is_object() || v.size() != 1) return Fail(error, "the stored value '" + key + "' has no single kind");
    bool taken = false;
    if (auto i = v.find("int"); i != v.end() && i->is_number_integer()) {
      const auto n = i->get<std::int64_t>();
      // Read as 64 bits first, so that 2147483648 is refused here instead of being narrowed to
      // another int.
      if (n < INT32_MIN || n > INT32_MAX) return Fail(error, "the stored value '" + key + "' is out of range");
      taken = store.SetInt(key, static_cast<int>(n));
    } else if (auto f = v.find("float"); f != v.end() && f->is_number()) {
      // A whole number is accepted too, so {"float": 2} restores 2.0.
      taken = store.SetFloat(key, f->get<float>());
    } else if (auto s = v.find("string"); s != v.end() && s->is_string()) {
      taken = store.SetString(key, s->get<std::string>());
    } else {
      return Fail(error, "the stored value '" + key + "' is of no known kind");
    }
    if (!taken) return Fail(error, "the store did not take '" + key + "'");
  }
  return true;
}

nlohmann::json AdSettingsJson(const engine::AdSettings& ads) {
  return {{"fill", ads.fillRate},
          {"latency", ads.latency},
          {"interactive", ads.interactive},
          {"seed", ads.seed},
          {"min_interval", ads.minInterval}};
}

// The fields are assigned while reading, so `ads` may be partly overwritten when this returns
// false. A missing key or a wrong type throws and ends in the catch below.
bool AdSettingsFromJson(const nlohmann::json& j, engine::AdSettings& ads, std::string* error) {
  if (!j.is_object()) return Fail(error, "the advert settings are not an object");
  try {
    ads.fillRate = j.at("fill").get<float>();
    ads.latency = j.at("latency").get<float>();
    ads.interactive = j.at("interactive").get<bool>();
    ads.seed = j.at("seed").get<std::uint64_t>();
    // Records made before the frequency cap had a setting played with the content's cap.
    ads.minInterval = j.value("min_interval", -1.0f);
  } catch (const nlohmann::json::exception& e) {
    return Fail(error, std::string("the advert settings: ") + e.what());
  }
  // Values of the right type can still be unusable, so the settings' own check has the last word.
  if (const std::string why = ads.Problem(); !why.empty()) return Fail(error, "the advert settings: " + why);
  return true;
}

std::uint64_t CheckpointHash(engine::Engine& engine) {
  std::uint64_t hash = engine::BodyPlacementHash(engine);
  if (engine::Platform* platform = engine.FindSystem<engine::Platform>()) {
    // The placement hash is the starting value for the text hash, so one number depends on both.
    // Without a platform it covers the bodies alone.
    hash = engine::HashText(platform->Store().GetString(kSaveKey), hash);
  }
  return hash;
}

nlohmann::json FinalState(engine::Engine& engine, std::uint32_t frames) {
  nlohmann::json state = {
      {"frames", frames}, {"time", engine.Time().time}, {"bodies", Hex64(engine::BodyPlacementHash(engine))}};
  // Level and coins are left out without save data, and the save's hash without a platform, so
  // readers must not count on these keys.
  if (const SaveLoadData* data = SLS::Data()) {
    state["level"] = data->Game.Level.Value();
    state["coins"] = data->Game.Coins.Value();
  }
  if (engine::Platform* platform = engine.FindSystem<engine::Platform>()) {
    state["save_sha256"] = engine::Sha256::Hex(platform->Store().GetString(kSaveKey));
  }
  return state;
}

SessionRecorder::SessionRecorder() = default;

SessionRecorder::~SessionRecorder() { StopListening(); }

// The installed callbacks capture `this`, so they must be gone before the recorder is. engine_ is
// a plain pointer: once Start has run, the engine has to outlive the recorder.
void SessionRecorder::StopListening() {
  if (!engine_) return;
  if (auto* events = engine_->FindSystem<engine::UiEventSystem>()) events->ListenToSources(nullptr);
  if (engine::AdServices* ads = engine_->FindSystem<engine::AdServices>(); ads && ads->Desktop()) {
    ads->Desktop()->ListenToCards(nullptr);
  }
}

bool SessionRecorder::Open(const std::string& path, engine::Engine& engine, nlohmann::json header, std::string* error) {
  auto file = std::make_unique<engine::FileRecordSink>();
  if (!file->Open(path)) return Fail(error, file->Error());
  // SoFar reopens the file by this path to read it back.
  path_ = path;
  sink_ = std::move(file);
  return Start(engine, std::move(header), error);
}

bool SessionRecorder::OpenInMemory(std::size_t capacity, engine::Engine& engine, nlohmann::json header,
                                   std::string* error) {
  sink_ = std::make_unique<engine::MemoryRecordSink>(capacity);
  return Start(engine, std::move(header), error);
}

std::vector<unsigned char> SessionRecorder::SoFar(std::string* error) {
  // Flushed first, because a file record is read back from disk below.
  if (!writer_ || !writer_->Flush()) {
    Fail(error, writer_ ? writer_->Error() : std::string("no record is kept"));
    return {};
  }
  std::vector<unsigned char> bytes;
  if (const auto* memory = dynamic_cast<const engine::MemoryRecordSink*>(sink_.get())) {
    bytes = memory->Bytes();
  } else {
    std::FILE* f = std::fopen(path_.c_str(), "rb");
    if (!f) {
      Fail(error, "cannot read back the record " + path_);
      return {};
    }
    unsigned char buffer[64 * 1024];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;)
      bytes.insert(bytes.end(), buffer, buffer + n);
    std::fclose(f);
  }
  // The closing chunk goes onto the returned copy only; the sink never sees it, so recording can
  // go on.
  const auto end = engine::EndChunk(writer_->Frames(), FinalState(*engine_, writer_->Frames()).dump());
  bytes.insert(bytes.end(), end.begin(), end.end());
  return bytes;
}

bool SessionRecorder::Start(engine::Engine& engine, nlohmann::json header, std::string* error) {
  engine_ = &engine;
  // Set on top of the caller's header, so these three keys replace any of the same name.
  header["format"] = "swingrun record";
  header["game"] = SWINGRUN_VERSION;
  header["profile"] = StoredValues(engine.GetSystem<engine::Platform>().Store());
  writer_ = std::make_unique<engine::RecordWriter>(*sink_, header.dump());
  if (!writer_->Ok()) return Fail(error, writer_->Error());
  // The source's kind is cast straight to PointerAction, so both must number down, move and up
  // alike.
  engine.GetSystem<engine::UiEventSystem>().ListenToSources([this](int kind, const engine::Vec2& at, int id) {
    writer_->Pointer(static_cast<engine::PointerAction>(kind), id, at);
  });
  if (engine::AdServices* ads = engine.FindSystem<engine::AdServices>(); ads && ads->Desktop()) {
    ads->Desktop()->ListenToCards([this](bool closed) { Note({{"ad", closed ? "close" : "click"}}); });
  }
  return true;
}

void SessionRecorder::BeforeTick() {
  if (!writer_ || finished_) return;
  const auto& input = engine_->GetSystem<engine::InputState>();
  // The stored size starts at 0 by 0, so the first call notes the real screen size; after that
  // only a change writes a note.
  if (input.ScreenWidth() != width_ || input.ScreenHeight() != height_) {
    width_ = input.ScreenWidth();
    height_ = input.ScreenHeight();
    Note({{"screen", {width_, height_}}});
  }
}

void SessionRecorder::AfterTick(float dt) {
  if (!writer_ || finished_) return;
  // The frame is closed before the count is tested, so a checkpoint describes the state after a
  // whole frame: with an interval of 15, after frames 15, 30, 45.
  writer_->EndFrame(dt);
  if (writer_->Frames() % kCheckpointFrames == 0) writer_->Checkpoint(CheckpointHash(*engine_));
}

void SessionRecorder::Note(const nlohmann::json& what) {
  if (writer_ && !finished_) writer_->Note(what.dump());
}

// Can be called again: the record is closed once, and later calls only report whether writing
// worked. Without a writer there is nothing to close, which counts as success.
bool SessionRecorder::Finish(std::string* error) {
  if (!writer_) return true;
  if (!finished_) {
    // Set before the closing chunk is written; from here on Note, BeforeTick and AfterTick write
    // nothing.
    finished_ = true;
    StopListening();
    writer_->Finish(FinalState(*engine_, writer_->Frames()).dump());
  }
  if (!writer_->Ok()) return Fail(error, writer_->Error());
  return true;
}

std::string SessionRecorder::Error() const { return writer_ ? writer_->Error() : std::string(); }

bool RecordPlayer::PlayFrame(engine::Engine& engine) {
  // At the end of the record this returns true without ticking, so a caller's loop has to ask
  // Done().
  if (Done()) return true;
  // Notes go first, so that a new screen size is in place before the pointer events that follow
  // it. With frame_ at 3, notes up to frame 3 are applied, then frames[3] is played.
  while (note_ < record_.notes.size() && record_.notes[note_].frame <= frame_)
    ApplyNote(engine, record_.notes[note_++].json);
  const engine::RecordedFrame& f = record_.frames[frame_];
  auto& events = engine.GetSystem<engine::UiEventSystem>();
  for (std::uint32_t i = 0; i < f.pointerCount; ++i) {
    // All frames share one flat pointer array: firstPointer 40 with pointerCount 3 means entries
    // 40, 41 and 42.
    const engine::RecordedPointer& p = record_.pointers[f.firstPointer + i];
    switch (p.action) {
      case engine::PointerAction::Down:
        events.PointerDown(p.position, p.pointerId);
        break;
      case engine::PointerAction::Move:
        events.PointerMove(p.position, p.pointerId);
        break;
      case engine::PointerAction::Up:
        events.PointerUp(p.position, p.pointerId);
        break;
    }
  }
  // The recorded length is used, not the clock, so that the game steps through the same times.
  engine.Tick(f.dt);
  // The recorded game waited for its cuts at the end of each frame; so does the replay.
  engine.GetSystem<engine::Slicer>().WaitIdle();
  // Counted before comparing, because a checkpoint's frame is the number of frames played: the one
  // at 15 is compared after frames[14].
  ++frame_;
  bool same = true;
  while (checkpoint_ < record_.checkpoints.size() && record_.checkpoints[checkpoint_].frame <= frame_) {
    const engine::RecordedCheckpoint& cp = record_.checkpoints[checkpoint_++];
    // A checkpoint of an earlier frame is passed over, since the state now is not the one it
    // describes.
    if (cp.frame != frame_) continue;
    if (CheckpointHash(engine) == cp.stateHash) {
      lastMatch_ = frame_;
      ++matched_;
    } else if (divergedAt_ == 0) {
      divergedAt_ = frame_;
      same = false;
    }
  }
  return same;
}

void RecordPlayer::ApplyNote(engine::Engine& engine, const std::string& json) {
  // With exceptions turned off, text that does not parse gives a discarded value, which is no
  // object, so the note is ignored.
  const nlohmann::json note = nlohmann::json::parse(json, nullptr, false);
  if (!note.is_object()) return;
  if (auto s = note.find("screen"); s != note.end() && s->is_array() && s->size() == 2 && (*s)[0].is_number_integer() &&
                                    (*s)[1].is_number_integer()) {
    engine.GetSystem<engine::InputState>().SetScreenSize((*s)[0].get<int>(), (*s)[1].get<int>());
  }
  if (auto a = note.find("ad"); a != note.end() && a->is_string()) {
    engine::AdServices* ads = engine.FindSystem<engine::AdServices>();
    engine::AdDesktopService* desktop = ads ? ads->Desktop() : nullptr;
    // These words match what the recorder's card listener writes. Without a desktop advert service
    // the note has no effect.
    if (desktop && *a == "close") desktop->CloseCard();
    if (desktop && *a == "click") desktop->ClickCard();
  }
}

}  // namespace bot

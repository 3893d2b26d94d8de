/*
 * Exercises SqliteSettingsStore on real files in a temporary folder: values and kinds across a
 * reopen, text kept verbatim, refused writes, unreadable files moved aside and keys copied.
 * OpenStore opens the same path each time, and where persistence is the point a test first closes
 * the earlier store by ending its scope or resetting it. Some tests reach the file behind the
 * store's back, with plain bytes, the sqlite3 API or RawSettings. The kind rules are also run
 * against MemorySettingsStore, so that both stores behave alike.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>

#include "engine/core/Log.h"
#include "engine/platform/MemorySettingsStore.h"
#include "engine/platform/SqliteSettingsStore.h"
#include "support/LogText.h"
#include "support/RawSettings.h"
#include "support/TempFolder.h"

using engine::SettingKind;
using engine::SqliteSettingsStore;

namespace {

namespace fs = std::filesystem;

bool LoggedWarning(const engine::LogCapture& log, const std::string& part) {
  return testing_support::LoggedWith(log, engine::LogLevel::Warning, part);
}

class SqliteStore : public ::testing::Test {
 protected:
  // Uses EXPECT because ASSERT needs a function that returns void. On failure the error text is
  // reported and the caller gets a null pointer.
  std::unique_ptr<SqliteSettingsStore> OpenStore() {
    std::string error;
    auto store = SqliteSettingsStore::Open(path_, &error);
    EXPECT_TRUE(store) << error;
    return store;
  }
  // Replaces any earlier content, and the stream closes on return, so a following OpenStore sees
  // all the bytes.
  void WriteFile(const std::string& bytes) {
    std::ofstream out(path_, std::ios::binary);
    out << bytes;
  }
  // Found by the mark in the name, in no fixed order, so callers rely on the count or on a single
  // entry.
  std::vector<fs::path> MovedAsideFiles() const {
    std::vector<fs::path> out;
    for (auto& entry : fs::directory_iterator(dir_.Path())) {
      if (entry.path().filename().string().find(".unreadable-") != std::string::npos) out.push_back(entry.path());
    }
    return out;
  }

  testing_support::TempFolder dir_;
  // Depends on dir_, which therefore has to be declared first.
  std::string path_ = dir_.File("default.prefs.sqlite");
};

// Every value kind comes back as it was set, in the same run and after reopening the file.
TEST_F(SqliteStore, ValuesSurviveReopenWithTheirKinds) {
  const std::string bigString(100000, 'x');
  {
    auto store = OpenStore();
    store->SetInt("level", 41);
    store->SetInt("min", std::numeric_limits<int>::min());
    store->SetFloat("volume", 0.1f);
    // Infinity is an accepted float, unlike NaN, which SetFloat refuses.
    store->SetFloat("inf", std::numeric_limits<float>::infinity());
    store->SetString("Data", R"({"Game":{"Level":{"Value":5}}})");
    store->SetString("empty", "");
    store->SetString("big", bigString);
  }
  auto store = OpenStore();
  EXPECT_EQ(store->GetInt("level"), 41);
  EXPECT_EQ(store->GetInt("min"), std::numeric_limits<int>::min());
  // Compared exactly: 0.1f has no finite binary form, so a detour through rounded decimal text
  // could change it.
  EXPECT_EQ(store->GetFloat("volume"), 0.1f);
  EXPECT_EQ(store->GetFloat("inf"), std::numeric_limits<float>::infinity());
  EXPECT_EQ(store->GetString("Data"), R"({"Game":{"Level":{"Value":5}}})");
  EXPECT_TRUE(store->HasKey("empty"));
  // An empty string is a stored value, so the fallback must not replace it.
  EXPECT_EQ(store->GetString("empty", "fallback"), "");
  EXPECT_EQ(store->KindOf("empty"), SettingKind::String);
  EXPECT_EQ(store->GetString("big"), bigString);
  // Keys come sorted by byte value, which puts the capital D of `Data` before the lower-case
  // names.
  EXPECT_EQ(store->Keys(), (std::vector<std::string>{"Data", "big", "empty", "inf", "level", "min", "volume"}));
}

TEST_F(SqliteStore, SettingAgainReplacesValueAndKind) {
  auto store = OpenStore();
  store->SetInt("k", 1);
  store->SetString("k", "one");
  EXPECT_EQ(store->KindOf("k"), SettingKind::String);
  // The earlier 1 must not linger under the new kind, so reading an int gives the fallback.
  EXPECT_EQ(store->GetInt("k", -1), -1);
  EXPECT_EQ(store->GetString("k"), "one");
  EXPECT_EQ(store->Keys().size(), 1u);
}

// A key holds one kind; reading it as another gives the caller's fallback, in both stores alike.
struct KindCase {
  const char* name;
  std::function<void(engine::SettingsStore&)> set;
  // What GetInt returns when asked with the fallback -7, so -7 here means that the key holds no
  // int. The next two fields work the same way with -7.5f and `fb`.
  int asInt;
  float asFloat;
  std::string asString;
};

class KindMismatch : public ::testing::TestWithParam<KindCase> {};

TEST_P(KindMismatch, OtherKindsReadAsFallback) {
  testing_support::TempFolder dir;
  auto sqlite = SqliteSettingsStore::Open(dir.File("p.sqlite"));
  ASSERT_TRUE(sqlite);
  engine::MemorySettingsStore memory;
  // The casts give both pointers the base type, which the braced list needs to have a single
  // element type.
  for (engine::SettingsStore* store :
       {static_cast<engine::SettingsStore*>(sqlite.get()), static_cast<engine::SettingsStore*>(&memory)}) {
    GetParam().set(*store);
    EXPECT_EQ(store->GetInt("k", -7), GetParam().asInt);
    EXPECT_EQ(store->GetFloat("k", -7.5f), GetParam().asFloat);
    EXPECT_EQ(store->GetString("k", "fb"), GetParam().asString);
  }
}

// No conversion takes place, even where one would be exact: the float 3.0f read as an int gives
// -7, and the string `3` read as an int gives -7 as well.
INSTANTIATE_TEST_SUITE_P(
    StoreKinds, KindMismatch,
    ::testing::Values(KindCase{"Int", [](engine::SettingsStore& s) { s.SetInt("k", 3); }, 3, -7.5f, "fb"},
                      KindCase{"Float", [](engine::SettingsStore& s) { s.SetFloat("k", 3.0f); }, -7, 3.0f, "fb"},
                      KindCase{"NumericString", [](engine::SettingsStore& s) { s.SetString("k", "3"); }, -7, -7.5f,
                               "3"},
                      KindCase{"Missing", [](engine::SettingsStore&) {}, -7, -7.5f, "fb"}),
    [](const auto& info) { return std::string(info.param.name); });

// Keys and values are data, never SQL: quotes, statement breaks, NUL bytes and non-ASCII text are
// stored as they are and touch nothing else.
class HostileText : public SqliteStore, public ::testing::WithParamInterface<std::string> {};

TEST_P(HostileText, IsStoredVerbatimAndHarmsNothing) {
  const std::string text = GetParam();
  {
    auto store = OpenStore();
    store->SetInt("keep", 1);
    // The text serves as key and value at once, so both ways into the database are tried.
    store->SetString(text, text);
    EXPECT_EQ(store->GetString(text), text);
  }
  auto store = OpenStore();
  EXPECT_EQ(store->GetString(text), text);
  EXPECT_EQ(store->GetInt("keep"), 1);
  store->DeleteKey(text);
  EXPECT_FALSE(store->HasKey(text));
  EXPECT_TRUE(store->HasKey("keep"));
  EXPECT_TRUE(store->LastError().empty()) << store->LastError();
}

// The text with a NUL needs its length of 3 spelled out, since a string built from the bare
// literal would end after `a`.
INSTANTIATE_TEST_SUITE_P(StoreTexts, HostileText,
                         ::testing::Values(std::string("x'); DROP TABLE settings; --"), std::string("\" OR 1=1 --"),
                                           std::string("a\0b", 3), std::string(""), std::string("ключ 鍵 🔑"),
                                           std::string("%s%n?1:key")));

TEST_F(SqliteStore, DeleteKeyAndDeleteAll) {
  auto store = OpenStore();
  store->SetInt("a", 1);
  store->SetInt("b", 2);
  store->DeleteKey("a");
  // Deleting a key that does not exist is allowed and does not disturb the others.
  store->DeleteKey("never-set");
  EXPECT_FALSE(store->HasKey("a"));
  EXPECT_EQ(store->GetInt("b"), 2);
  store->DeleteAll();
  EXPECT_TRUE(store->Keys().empty());
  // Closing first makes the next open read the file, which shows that the deletion was stored and
  // not just seen by this object.
  store.reset();
  EXPECT_TRUE(OpenStore()->Keys().empty());
}

TEST_F(SqliteStore, NanIsRefusedAndTheOldValueStays) {
  auto store = OpenStore();
  store->SetFloat("f", 2.5f);
  // Started after the good write, so the one warning counted below belongs to the NaN.
  engine::LogCapture log;
  // SQLite stores a bound NaN as NULL, which would lose the old 2.5 without leaving a float in its
  // place.
  store->SetFloat("f", std::nanf(""));
  EXPECT_EQ(store->GetFloat("f"), 2.5f);
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
}

// After Save() the main database file alone holds every value: nothing waits in the log file.
TEST_F(SqliteStore, SaveCheckpointsIntoTheDatabaseFile) {
  auto store = OpenStore();
  store->SetString("Data", "{}");
  store->SetInt("session_count", 3);
  store->Save();
  EXPECT_TRUE(store->LastError().empty()) << store->LastError();
  const std::string copy = dir_.File("copy.sqlite");
  // Copied while the store is still open and without its side files. A commit still waiting in the
  // write-ahead log would be missing from the copy.
  fs::copy_file(path_, copy);
  auto reopened = SqliteSettingsStore::Open(copy);
  ASSERT_TRUE(reopened);
  EXPECT_EQ(reopened->GetString("Data"), "{}");
  EXPECT_EQ(reopened->GetInt("session_count"), 3);
}

// Files that are not a settings database are moved aside, a warning is logged, and a fresh store
// is used; the old bytes are kept.
struct UnreadableCase {
  const char* name;
  std::string bytes;
};

class UnreadableFile : public SqliteStore, public ::testing::WithParamInterface<UnreadableCase> {};

TEST_P(UnreadableFile, IsMovedAsideAndAFreshStoreIsUsed) {
  WriteFile(GetParam().bytes);
  // Has to exist before the store is opened, because opening is what logs the warning.
  engine::LogCapture log;
  auto store = OpenStore();
  ASSERT_TRUE(store);
  EXPECT_TRUE(LoggedWarning(log, "is not a readable database"));
  EXPECT_TRUE(store->Keys().empty());
  store->SetInt("level", 2);
  EXPECT_EQ(store->GetInt("level"), 2);

  const auto aside = MovedAsideFiles();
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(aside[0].string(), store->MovedAside());
  // rfind with position 0 can match only at the start, so this tests for a prefix.
  EXPECT_EQ(aside[0].filename().string().rfind("default.prefs.sqlite.unreadable-", 0), 0u);
  std::ifstream in(aside[0], std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), GetParam().bytes);
}

// HeaderOnly begins with the 16 bytes that open a SQLite file, closing NUL included, followed by
// 4000 bytes of 0x7f. A check of those first bytes alone would take it for a database.
INSTANTIATE_TEST_SUITE_P(StoreFiles, UnreadableFile,
                         ::testing::Values(UnreadableCase{"Text", "this is not a database\n"},
                                           UnreadableCase{"HeaderOnly", std::string("SQLite format 3\0", 16) +
                                                                            std::string(4000, '\x7f')},
                                           UnreadableCase{"Json", R"({"Game":{"Level":{"Value":3}}})"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SqliteStore, ForeignDatabaseWithOurTableNameIsMovedAside) {
  {
    auto store = OpenStore();  // make a real database, then give it a table of another shape
  }
  // With the file gone, sqlite3_open makes an empty database. In the old one CREATE TABLE would
  // fail, as `settings` would already exist.
  fs::remove(path_);
  {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path_.c_str(), &db), SQLITE_OK);
    sqlite3_exec(db, "CREATE TABLE settings (id INTEGER, blob BLOB)", nullptr, nullptr, nullptr);
    sqlite3_close(db);
  }
  auto store = OpenStore();
  ASSERT_TRUE(store);
  // The file is valid SQLite, so it is the shape of the table that makes it unusable as a store.
  EXPECT_FALSE(store->MovedAside().empty());
  store->SetInt("k", 1);
  EXPECT_EQ(store->GetInt("k"), 1);
}

TEST_F(SqliteStore, TwoUnreadableFilesInOneSecondKeepBoth) {
  WriteFile("first");
  OpenStore().reset();
  // Clears away the fresh store that the first open created, so the second round starts from a bad
  // file again.
  fs::remove(path_);
  WriteFile("second");
  OpenStore().reset();
  // If both rounds chose the same name, the second move would replace the first file and leave
  // one.
  EXPECT_EQ(MovedAsideFiles().size(), 2u);
}

TEST_F(SqliteStore, ReadableStoreIsNeverMovedAside) {
  // The temporary store closes at the end of the statement, so the next open meets a finished
  // database.
  OpenStore()->SetInt("k", 1);
  auto store = OpenStore();
  EXPECT_TRUE(store->MovedAside().empty());
  EXPECT_TRUE(MovedAsideFiles().empty());
}

TEST(SqliteStoreOpen, UnusablePlacesGiveAnErrorNotAStore) {
  testing_support::TempFolder dir;
  const std::string blocker = dir.File("file");
  std::ofstream(blocker) << "x";
  // An empty path, a path below a regular file, and a folder where the file should be.
  for (const std::string& path : {std::string(), blocker + "/sub/p.sqlite", dir.Path().string()}) {
    std::string error;
    EXPECT_EQ(SqliteSettingsStore::Open(path, &error), nullptr) << path;
    EXPECT_FALSE(error.empty()) << path;
  }
  // The folder given as a store path is still there, untouched.
  EXPECT_TRUE(fs::is_directory(dir.Path()));
}

// Another process that holds the write lock makes writes fail soon, each one answering false and
// changing nothing, instead of stalling the game for seconds per write; once the lock is gone the
// same write goes through.
TEST_F(SqliteStore, AWriteBlockedByAnotherProcessFailsSoonAndChangesNothing) {
  auto store = OpenStore();
  ASSERT_TRUE(store->SetString("Data", "before"));
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(path_.c_str(), &other), SQLITE_OK);
  // Takes the write lock at once, before anything is written. SQLite locks by connection, so this
  // second one in the same process stands in for another program.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

  // All five writes share the 2 s limit below, which leaves each of them 0.4 s on average.
  constexpr int kWrites = 5;
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < kWrites; ++i) EXPECT_FALSE(store->SetString("Data", "after"));
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // A bound on stalling, far above the wait a write may spend: it used to be 2 s for each one.
  EXPECT_LT(seconds, 2.0);
  EXPECT_FALSE(store->LastError().empty());
  // Reading still works while the other connection holds the write lock.
  EXPECT_EQ(store->GetString("Data"), "before");

  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  EXPECT_TRUE(store->SetString("Data", "after"));
  EXPECT_EQ(store->GetString("Data"), "after");
}

// Copying keeps the value exactly as it is stored, whatever its kind (one written by another tool
// included), and never overwrites a key that holds a value.
TEST_F(SqliteStore, CopyKeyKeepsTheValueAsStoredAndNeverOverwrites) {
  // The length of 11 counts the leading NUL, which would otherwise end the string at once. The
  // 0xff byte is not valid UTF-8, so treating the value as text could damage it.
  const std::string bytes("\x00\xff{not text", 11);
  {
    auto store = OpenStore();
    store->SetInt("int", 7);
    store->SetFloat("float", 2.5f);
    store->SetString("text", "t");
    store->SetString("taken", "keep me");
  }
  testing_support::RawSettings raw(path_);
  ASSERT_TRUE(raw.PutBlob("blob", bytes));
  auto store = OpenStore();
  EXPECT_TRUE(store->HasKey("blob"));
  EXPECT_EQ(store->KindOf("blob"), std::nullopt);  // no kind of ours
  for (const char* key : {"int", "float", "text", "blob"}) {
    EXPECT_TRUE(store->CopyKey(key, std::string(key) + ".copy")) << key;
    // For `blob` both sides are empty, which says nothing about the bytes. Those are compared
    // through the raw connection below.
    EXPECT_EQ(store->KindOf(std::string(key) + ".copy"), store->KindOf(key)) << key;
  }
  EXPECT_EQ(store->GetInt("int.copy"), 7);
  EXPECT_EQ(store->GetFloat("float.copy"), 2.5f);
  EXPECT_EQ(store->GetString("text.copy"), "t");
  EXPECT_EQ(raw.Get("blob.copy"), std::make_pair(std::string("blob"), bytes));
  // A taken target and a missing source both answer false, yet neither counts as an error, so
  // LastError stays empty to the end.
  EXPECT_FALSE(store->CopyKey("text", "taken"));
  EXPECT_EQ(store->GetString("taken"), "keep me");
  EXPECT_FALSE(store->CopyKey("missing", "anywhere"));
  EXPECT_FALSE(store->HasKey("anywhere"));
  EXPECT_TRUE(store->LastError().empty()) << store->LastError();
}

TEST_F(SqliteStore, CreatesMissingFolders) {
  std::string error;
  // None of the three folders exists yet, so Open has to create the whole chain before SQLite can
  // create the file.
  auto store = SqliteSettingsStore::Open(dir_.File("a/b/c/p.sqlite"), &error);
  ASSERT_TRUE(store) << error;
  store->SetInt("k", 1);
  EXPECT_TRUE(fs::exists(dir_.File("a/b/c/p.sqlite")));
}

}  // namespace

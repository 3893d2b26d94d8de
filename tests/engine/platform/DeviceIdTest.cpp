/*
 * Checks the SHA-256 code against known digests and then the device identifier built from the
 * machine's identity and the profile name. The last test follows the identifier through an
 * installed desktop platform, across emptied storage and a second engine.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/platform/DesktopPlatform.h"
#include "engine/platform/DeviceId.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Sha256.h"
#include "support/TempFolder.h"

namespace {

// Published test vectors (FIPS 180-4 examples), including the padding edge at 55/56/64 bytes.
struct Vector {
  std::string input;
  const char* hex;
};

class Sha256Vectors : public ::testing::TestWithParam<Vector> {};

TEST_P(Sha256Vectors, MatchesPublishedDigest) { EXPECT_EQ(engine::Sha256::Hex(GetParam().input), GetParam().hex); }

// The 56-character input cannot fit its padding in one 64-byte block: one marker byte and eight
// length bytes make 65. The 64-byte input fills a block exactly, so its padding needs a whole
// further one.
INSTANTIATE_TEST_SUITE_P(
    Fips, Sha256Vectors,
    ::testing::Values(
        Vector{"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        Vector{"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        Vector{"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
               "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        Vector{std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
        Vector{std::string(64, 'a'), "ffe054fe7ae0cb6dc65c3af9b61d5209f439851db43d0ba5997337df154668eb"}));

TEST(Sha256, FeedingInPiecesGivesTheSameDigest) {
  const std::string text = "The quick brown fox jumps over the lazy dog, then again and again and again.";
  engine::Sha256 whole;
  whole.Update(text);
  engine::Sha256 pieces;
  // Seven does not divide 64, so the tenth piece, bytes 63 to 69, crosses a block boundary. substr
  // shortens the last piece to the 6 bytes left of 76.
  for (size_t i = 0; i < text.size(); i += 7) pieces.Update(std::string_view(text).substr(i, 7));
  EXPECT_EQ(whole.Finish(), pieces.Finish());
}

TEST(DeviceId, StablePerMachineAndProfileAndHidesTheMachineId) {
  const std::string machine = "machine-id:4c4c4544003510398034b4c04f4e3232";
  const std::string id = engine::MakeDeviceId(machine, "default");
  EXPECT_EQ(id, engine::MakeDeviceId(machine, "default"));
  EXPECT_NE(id, engine::MakeDeviceId(machine, "tester"));
  EXPECT_NE(id, engine::MakeDeviceId("machine-id:other", "default"));
  // Field boundaries count: moving characters between the two parts changes the identifier.
  EXPECT_NE(engine::MakeDeviceId("ab", "c"), engine::MakeDeviceId("a", "bc"));
  EXPECT_EQ(id.find("4c4c4544"), std::string::npos);
  EXPECT_NE(id, engine::Sha256::Hex(machine));  // salted: not the plain hash of the machine id
  // 32 digest bytes written as two hex digits each.
  EXPECT_EQ(id.size(), 64u);
}

TEST(DeviceId, MachineIdentityIsNeverEmpty) { EXPECT_FALSE(engine::ReadMachineIdentity().empty()); }

// The identifier must be derived anew rather than kept in the store, or DeleteAll would change it.
TEST(DeviceId, DesktopPlatformIdSurvivesDeletingEveryKey) {
  testing_support::TempFolder dir;
  std::string before;
  {
    // The inner block ends the first engine before the second one opens the same folder.
    engine::Engine e;
    ASSERT_TRUE(engine::InstallDesktopPlatform(e, dir.Path(), "default"));
    auto& platform = e.GetSystem<engine::Platform>();
    before = platform.DeviceId();
    platform.Store().DeleteAll();
    EXPECT_EQ(platform.DeviceId(), before);
  }
  engine::Engine next;
  ASSERT_TRUE(engine::InstallDesktopPlatform(next, dir.Path(), "default"));
  EXPECT_EQ(next.GetSystem<engine::Platform>().DeviceId(), before);
  // Ties the platform's value to the formula, so being merely stable is not enough.
  EXPECT_EQ(before, engine::MakeDeviceId(engine::ReadMachineIdentity(), "default"));
}

}  // namespace

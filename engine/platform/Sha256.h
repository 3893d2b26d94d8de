#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

// SHA-256 (FIPS 180-4), small and dependency-free; used to derive the device identifier.
class Sha256 {
 public:
  using Digest = std::array<std::uint8_t, 32>;

  Sha256();
  void Update(std::string_view bytes);
  Digest Finish();  // the object must not be updated afterwards

  static std::string Hex(std::string_view bytes);

 private:
  void Block(const std::uint8_t* p);

  std::array<std::uint32_t, 8> h_;
  std::array<std::uint8_t, 64> buffer_{};
  std::size_t buffered_ = 0;
  std::uint64_t length_ = 0;  // bytes hashed so far
};

}  // namespace engine

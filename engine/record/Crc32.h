#pragma once

#include <cstddef>
#include <cstdint>

namespace engine {

// CRC-32 (the polynomial of zip and PNG, reflected, 0xEDB88320). `crc` carries an earlier part's value
// so that a long input can be checked piece by piece: Crc32(b, nb, Crc32(a, na)) == Crc32(a+b).
std::uint32_t Crc32(const void* data, std::size_t size, std::uint32_t crc = 0);

}  // namespace engine

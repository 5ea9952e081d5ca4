// CRC-32C (the Castagnoli polynomial), the checksum lom-mkdict writes after a
// dictionary's last block and the loader verifies.
//
// A CRC rather than a hash, because it guarantees what matters for a stored
// file: every single flipped bit, every pair of flipped bits in a file of up
// to about 2^31 bits, and every burst of up to 32 bits is caught. Processors
// with SSE4.2 compute it with one instruction per 8 bytes, a few gigabytes a
// second, so verifying the default dictionary costs a fraction of a
// millisecond; others use a table, about a gigabyte a second.
#ifndef LOM_DICTIONARY_CRC32C_H
#define LOM_DICTIONARY_CRC32C_H

#include <cstddef>
#include <cstdint>

namespace lom {

// The CRC-32C of the bytes that gave `crc` followed by these `size` bytes;
// start with 0. Crc32c(0, "123456789", 9) is 0xE3069283.
std::uint32_t Crc32c(std::uint32_t crc, const void* data, std::size_t size);

// The same without the processor's instruction, which tests compare against.
std::uint32_t Crc32cPortable(std::uint32_t crc, const void* data, std::size_t size);

}  // namespace lom

#endif

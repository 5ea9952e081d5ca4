// CRC-32C (see Crc32c.h): the SSE4.2 instruction where the processor has it,
// chosen once at run time, else eight tables that take 8 bytes a round.
#include "dictionary/Crc32c.h"

#include <cstring>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <nmmintrin.h>
#define LOM_CRC32C_SSE42 1
#endif

namespace lom {
namespace {

// The reflected Castagnoli polynomial.
constexpr std::uint32_t kPolynomial = 0x82F63B78u;

struct Tables {
  std::uint32_t t[8][256];
  Tables() {
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t crc = n;
      for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (kPolynomial & (0u - (crc & 1u)));
      t[0][n] = crc;
    }
    for (std::uint32_t n = 0; n < 256; ++n) {
      for (int k = 1; k < 8; ++k) t[k][n] = (t[k - 1][n] >> 8) ^ t[0][t[k - 1][n] & 0xFF];
    }
  }
};

const Tables& TheTables() {
  static const Tables tables;
  return tables;
}

std::uint32_t PortableRaw(std::uint32_t crc, const unsigned char* p, std::size_t size) {
  const Tables& tables = TheTables();
  const auto& t = tables.t;
  while (size >= 8) {
    std::uint32_t low, high;
    std::memcpy(&low, p, 4);
    std::memcpy(&high, p + 4, 4);
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    low = __builtin_bswap32(low);
    high = __builtin_bswap32(high);
#endif
    low ^= crc;
    crc = t[7][low & 0xFF] ^ t[6][(low >> 8) & 0xFF] ^ t[5][(low >> 16) & 0xFF] ^ t[4][low >> 24] ^ t[3][high & 0xFF] ^
          t[2][(high >> 8) & 0xFF] ^ t[1][(high >> 16) & 0xFF] ^ t[0][high >> 24];
    p += 8;
    size -= 8;
  }
  while (size-- > 0) crc = (crc >> 8) ^ t[0][(crc ^ *p++) & 0xFF];
  return crc;
}

#ifdef LOM_CRC32C_SSE42
// The instruction takes three cycles to give its result but can start one
// each cycle: three streams a third of a stretch apart keep it busy, and their
// CRCs are then joined. Joining moves a stream's CRC past the bytes of the
// streams after it, as if it had read that many zeros: a linear map of its 32
// bits, tabled a byte at a time.
constexpr std::size_t kStreamBytes = 8192;

// The map of `bytes` zeros on the raw register (a power of 2 of bytes).
struct ZerosShift {
  std::uint32_t t[4][256];

  explicit ZerosShift(std::size_t bytes) {
    // One zero bit: the register moves down a bit, the polynomial folded in
    // from its lowest one. Then each squaring doubles the zeros.
    std::uint32_t op[32];
    std::uint32_t square[32];
    op[0] = kPolynomial;
    for (int n = 1; n < 32; ++n) op[n] = 1u << (n - 1);
    for (std::size_t bits = 1; bits < 8 * bytes; bits *= 2) {
      for (int n = 0; n < 32; ++n) square[n] = Times(op, op[n]);
      std::memcpy(op, square, sizeof op);
    }
    for (int k = 0; k < 4; ++k) {
      for (std::uint32_t b = 0; b < 256; ++b) t[k][b] = Times(op, b << (8 * k));
    }
  }
  std::uint32_t operator()(std::uint32_t crc) const {
    return t[0][crc & 0xFF] ^ t[1][(crc >> 8) & 0xFF] ^ t[2][(crc >> 16) & 0xFF] ^ t[3][crc >> 24];
  }
  static std::uint32_t Times(const std::uint32_t (&matrix)[32], std::uint32_t vector) {
    std::uint32_t sum = 0;
    for (int i = 0; vector != 0; ++i, vector >>= 1) {
      if (vector & 1) sum ^= matrix[i];
    }
    return sum;
  }
};

__attribute__((target("sse4.2"))) std::uint32_t HardwareRaw(std::uint32_t crc, const unsigned char* p,
                                                            std::size_t size) {
  std::uint64_t crc64 = crc;
  if (size >= 3 * kStreamBytes) {
    static const ZerosShift shift(kStreamBytes);
    do {
      std::uint64_t crc1 = 0;
      std::uint64_t crc2 = 0;
      for (const unsigned char* end = p + kStreamBytes; p < end; p += 8) {
        std::uint64_t w0, w1, w2;
        std::memcpy(&w0, p, 8);
        std::memcpy(&w1, p + kStreamBytes, 8);
        std::memcpy(&w2, p + 2 * kStreamBytes, 8);
        crc64 = _mm_crc32_u64(crc64, w0);
        crc1 = _mm_crc32_u64(crc1, w1);
        crc2 = _mm_crc32_u64(crc2, w2);
      }
      crc64 = shift(static_cast<std::uint32_t>(crc64)) ^ static_cast<std::uint32_t>(crc1);
      crc64 = shift(static_cast<std::uint32_t>(crc64)) ^ static_cast<std::uint32_t>(crc2);
      p += 2 * kStreamBytes;
      size -= 3 * kStreamBytes;
    } while (size >= 3 * kStreamBytes);
  }
  while (size >= 8) {
    std::uint64_t word;
    std::memcpy(&word, p, 8);
    crc64 = _mm_crc32_u64(crc64, word);
    p += 8;
    size -= 8;
  }
  crc = static_cast<std::uint32_t>(crc64);
  while (size-- > 0) crc = _mm_crc32_u8(crc, *p++);
  return crc;
}

bool HasSse42() {
  static const bool has = __builtin_cpu_supports("sse4.2");
  return has;
}
#endif

}  // namespace

std::uint32_t Crc32cPortable(std::uint32_t crc, const void* data, std::size_t size) {
  return ~PortableRaw(~crc, static_cast<const unsigned char*>(data), size);
}

std::uint32_t Crc32c(std::uint32_t crc, const void* data, std::size_t size) {
#ifdef LOM_CRC32C_SSE42
  if (HasSse42()) return ~HardwareRaw(~crc, static_cast<const unsigned char*>(data), size);
#endif
  return Crc32cPortable(crc, data, size);
}

}  // namespace lom

// The checksum record at the end of a dictionary (see QdxFormat.h): written by
// lom-mkdict, verified by the loader, so that damage the header's word counts
// cannot see (one letter's code turned into another's of the same length, a
// changed description) is still found.
//
// A reader finds the record in the last 16 bytes. Where they do not hold it,
// block offset entry 0 tells a damaged, cut or shifted file from one written
// without a record: lom-mkdict points it at the record, beyond every block;
// older files point it at the first block. So a single flipped bit anywhere,
// the record's own bytes included, a byte added or lost, and a file cut short
// anywhere after its header are reported, while files written without a
// record are left as they are. (A file whose other writer put entry 0 beyond
// every block, which no reader reads, would be taken for a damaged one.)
//
// A record that covers more than a dictionary can be (2 GiB) or than the
// file holds (a hole before it, in a sparse file) is damage, reported
// without reading what it covers.
#ifndef LOM_DICTIONARY_DICTIONARYCHECKSUM_H
#define LOM_DICTIONARY_DICTIONARYCHECKSUM_H

#include <sys/types.h>

#include <cstdint>
#include <string>

namespace lom {

enum class ChecksumState {
  None,  // written without a checksum: nothing to verify
  Correct,
  Wrong,       // the bytes do not match the record, or the record is damaged
  Missing,     // the file ends before its record: it was cut short
  Unreadable,  // reading the file failed
};

const char* DescribeChecksumState(ChecksumState state);

// What the record, if any, says of the file open as `fd`, `size` bytes long.
// `recordOffset` is the header's block offset entry 0, `lastBlockOffset` the
// largest of the other block offsets and the header's size.
ChecksumState VerifyChecksum(int fd, off_t size, std::int64_t recordOffset, std::int64_t lastBlockOffset);

// Appends the record to a dictionary's bytes and points entry 0 at it; the
// bytes must hold a whole header and stay below 2 GiB.
void AppendChecksumRecord(std::string& bytes);

}  // namespace lom

#endif

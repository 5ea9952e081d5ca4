// WordNetRecords: the lines of the WordNet database files, parsed. An index
// line names a lemma's synsets by byte offset; a data line is one synset: its
// words and its gloss. Every field is checked before it is used, and a line
// that does not hold what its format says is refused (false), so that a
// damaged file gives the reader a defined answer.
//
//   index line: lemma pos synset_cnt p_cnt [ptr_symbol...] sense_cnt tagsense_cnt synset_offset...
//   data line:  synset_offset lex_filenum ss_type w_cnt word lex_id [word lex_id...] p_cnt [ptr...] [frames...] | gloss
#ifndef LOM_WORDNET_WORDNETRECORDS_H
#define LOM_WORDNET_WORDNETRECORDS_H

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "wordnet/WordNetDatabase.h"

namespace lom {

struct IndexRecord {
  std::vector<std::uint64_t> synsetOffsets;  // in sense order
};

// A relation from a synset to another: its symbol as the data file writes
// it ("@" a more general synset, "~" a more specific one, "%p" a part, ...).
// A pointer between two words rather than two synsets names them by their
// places in the synsets, counted from 1; 0 and 0 relate the synsets whole.
struct SynsetPointer {
  std::string symbol;
  std::uint64_t offset = 0;
  PartOfSpeech partOfSpeech = PartOfSpeech::Noun;
  unsigned sourceWord = 0;
  unsigned targetWord = 0;
};

struct SynsetRecord {
  std::vector<std::string> words;  // as the data file writes them, without adjective markers
  std::vector<SynsetPointer> pointers;
  std::string gloss;
};

// The index line of `partOfSpeech`; false when it is malformed, or names a
// synset twice.
bool ParseIndexLine(std::string_view line, PartOfSpeech partOfSpeech, IndexRecord& record);

// The data line at `offset` of `partOfSpeech`'s data file; false when it is
// malformed, is not the synset at that offset, or holds a word longer than
// kMaxLookupCharacters, or a pointer that does not name a synset.
bool ParseSynsetLine(std::string_view line, std::uint64_t offset, PartOfSpeech partOfSpeech, SynsetRecord& record);

// Splits a gloss into the definition and the example sentences: its parts
// are separated by semicolons outside quotation marks, and those that open
// with a quotation mark are examples, perhaps followed by "- Source".
void SplitGloss(std::string_view gloss, Sense& sense);

// The word's underscores as spaces.
std::string Spaced(std::string_view word);

}  // namespace lom

#endif

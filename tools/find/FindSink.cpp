// lom-find's sink (see FindSink.h).
#include "tools/find/FindSink.h"

#include <algorithm>
#include <new>

#include "dictionary/Windows1252.h"
#include "search/MatchOrder.h"

namespace lom {
namespace {

// Appends a Windows-1252 text as UTF-8: at most three bytes a character.
char* AppendUtf8(char* out, std::string_view text) {
  // ASCII bytes are copied as they are. Other bytes are mapped to Unicode and written in two bytes
  // below U+0800, else in three: byte 0xE9 is U+00E9, written as C3 A9.
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x80) {
      *out++ = c;
      continue;
    }
    const char32_t u = Windows1252ToUnicode(byte);
    if (u < 0x800) {
      *out++ = static_cast<char>(0xC0 | (u >> 6));
    } else {
      *out++ = static_cast<char>(0xE0 | (u >> 12));
      *out++ = static_cast<char>(0x80 | ((u >> 6) & 0x3F));
    }
    *out++ = static_cast<char>(0x80 | (u & 0x3F));
  }
  return out;
}

}  // namespace

FindSink::FindSink(const std::shared_ptr<const WordStore>& store, Mode mode, FindOutput& out,
                   std::function<void(const std::string&)> reportDamage, std::function<void()> stop)
    : store_(*store), mode_(mode), out_(out), reportDamage_(std::move(reportDamage)), stop_(std::move(stop)) {
  // The sorted collection is tied to the store whose word ids it will receive.
  sorted_.Reset(store);
  // The grades a match can have, for the order of commonness.
  grades_.push_back(0);
  const Dictionary& d = store->Source();
  // Grade runs are gathered only when the dictionary is graded, over lengths 1 to kMaxSlots - 1.
  for (int length = 1; d.Graded() && length < qdx::kMaxSlots; ++length) {
    for (const GradeRun* run = d.grades.RunsBegin(length); run != d.grades.RunsEnd(length); ++run) {
      grades_.push_back(run->grade);
    }
  }
  std::sort(grades_.begin(), grades_.end());
  grades_.erase(std::unique(grades_.begin(), grades_.end()), grades_.end());
  // Gives the bits needed to hold n: 5 needs 3 bits, and 0 needs 0.
  const auto bitsOf = [](std::uint64_t n) {
    int bits = 0;
    while (n >> bits) ++bits;
    return bits;
  };
  // The ranks run from 0 to WordCount - 1, so 100000 words need 17 bits for 99999. Three distinct
  // grades add the 2 bits of index 2, giving a 19-bit key.
  rankBits_ = bitsOf(store->WordCount() > 0 ? store->WordCount() - 1 : 0);
  keyBits_ = rankBits_ + bitsOf(grades_.size() - 1);
}

void FindSink::AddMatches(const WordId* ids, std::size_t count) {
  switch (mode_) {
    case Mode::Count: break;
    // Counted only once taken: a batch refused for want of memory comes again.
    case Mode::Sorted: sorted_.Add(ids, count, true); break;
    case Mode::Commonness:
      // Room for the whole batch first: out of memory, none of it is taken.
      if (common_.capacity() - common_.size() < count)
        common_.reserve(std::max(common_.size() + count, 2 * common_.capacity()));
      for (std::size_t i = 0; i < count; ++i) {
        const WordId id = ids[i];
        GradeCursor& c = cursor_;
        // The cursor holds one length's id range, ranks and grade runs. Only an id outside that
        // range looks its length up again and restarts the runs from the first.
        if (id < c.first || id >= c.end) {
          const int length = store_.LengthOf(id);
          c.first = store_.FirstId(length);
          c.end = c.first + store_.Rows(length);
          c.ranks = store_.Block(length).Ranks();
          const GradeTable& table = store_.Source().grades;
          c.next = store_.Source().Graded() ? table.RunsBegin(length) : nullptr;
          c.last = store_.Source().Graded() ? table.RunsEnd(length) : nullptr;
          c.grade = 0;
        }
        const std::uint32_t row = id - c.first;
        // Runs only move forward. After the loop, c.next[-1] is the last run starting at or before
        // this row, and its grade is the row's grade.
        if (c.next != c.last && row >= c.next->firstRow) {
          while (c.next != c.last && row >= c.next->firstRow) ++c.next;
          // The grade index goes above the rank bits. When the key would need more than 32 bits,
          // only the rank is kept and PrintByCommonness compares the grades itself.
          c.grade = keyBits_ > 32 ? 0 : GradeIndex(c.next[-1].grade) << rankBits_;
        }
        // With 17 rank bits, grade index 2 and rank 5, the key is (2 << 17) | 5 = 262149. Sorting
        // by key therefore orders by grade first and rank second.
        common_.push_back({c.grade | c.ranks[row], id});
      }
      break;
    case Mode::Unsorted:
      // Unsorted matches are printed at once, stopping at the limit or at a failed write.
      for (std::size_t i = 0; i < count && !out_.Failed() && !Limited(i); ++i) PrintMatch(ids[i]);
      Flush();
      if (out_.Failed()) stop_();
      break;
  }
  // The whole batch is counted even when fewer of its matches were printed.
  count_ += static_cast<long>(count);
  // In store order the first matches found are the first printed.
  if (limit_ > 0 && count_ >= limit_ && mode_ != Mode::Sorted) stop_();
}

void FindSink::AddReadMatches(const WordId* ids, const std::string_view* texts, std::size_t count) {
  switch (mode_) {
    case Mode::Count: break;
    case Mode::Sorted:
    case Mode::Commonness: {
      // Room for the whole batch first: out of memory, none of it is taken.
      std::size_t bytes = 0;
      for (std::size_t i = 0; i < count; ++i) bytes += texts[i].size();
      if (readTexts_.capacity() - readTexts_.size() < bytes)
        readTexts_.reserve(std::max(readTexts_.size() + bytes, 2 * readTexts_.capacity()));
      if (read_.capacity() - read_.size() < count) read_.reserve(std::max(read_.size() + count, 2 * read_.capacity()));
      for (std::size_t i = 0; i < count; ++i) {
        // Each read match keeps its text's offset and size within readTexts_ and its grade. Sizes
        // and grades are stored in 16 bits.
        read_.push_back({static_cast<std::uint32_t>(readTexts_.size()), static_cast<std::uint16_t>(texts[i].size()),
                         static_cast<std::uint16_t>(store_.Grade(ids[i]))});
        readTexts_.append(texts[i]);
      }
      break;
    }
    case Mode::Unsorted:
      for (std::size_t i = 0; i < count && !out_.Failed() && !Limited(i); ++i) {
        if (showGrades_)
          PrintGraded(texts[i], store_.Grade(ids[i]));
        else
          Print(texts[i]);
      }
      Flush();
      if (out_.Failed()) stop_();
      break;
  }
  count_ += static_cast<long>(count);
  // Same stop at the limit as for matches found by id.
  if (limit_ > 0 && count_ >= limit_ && mode_ != Mode::Sorted) stop_();
}

void FindSink::ReportDamage(int, const std::string& text) {
  // What was printed before the damage is out before the message that follows it.
  Flush();
  reportDamage_(text);
}

// Each line is the text in UTF-8 and a newline. Once the buffer holds kLinesBytes or more, it is
// written out.
void FindSink::Print(std::string_view text) {
  char* end = AppendUtf8(lines_ + used_, text);
  *end++ = '\n';
  used_ = static_cast<std::size_t>(end - lines_);
  if (used_ >= kLinesBytes) Flush();
}

void FindSink::PrintMatch(WordId id) {
  if (showGrades_)
    PrintGraded(store_.Text(id, text_), store_.Grade(id));
  else
    Print(store_.Text(id, text_));
}

// The grade follows a tab as at most five decimal digits (65535 is the largest), collected in
// reverse and then reversed: 120 is written as "120". Grade 0 prints as '-'.
void FindSink::PrintGraded(std::string_view text, int grade) {
  char* end = AppendUtf8(lines_ + used_, text);
  *end++ = '\t';
  if (grade > 0) {
    char digits[8];
    int n = 0;
    for (int g = grade; g > 0 && n < 5; g /= 10) digits[n++] = static_cast<char>('0' + g % 10);
    while (n > 0) *end++ = digits[--n];
  } else {
    *end++ = '-';
  }
  *end++ = '\n';
  used_ = static_cast<std::size_t>(end - lines_);
  if (used_ >= kLinesBytes) Flush();
}

// 9 in grades_ {0, 3, 9} gives index 2.
std::uint32_t FindSink::GradeIndex(int grade) const {
  return static_cast<std::uint32_t>(std::lower_bound(grades_.begin(), grades_.end(), grade) - grades_.begin());
}

void FindSink::PrintByCommonness() {
  std::vector<CommonMatch> spare;
  // The radix sort needs a key of at most 32 bits and a full-size copy. If the copy cannot be
  // allocated, spare stays empty and the sort falls back to comparisons.
  if (keyBits_ <= 32) {
    try {
      spare.resize(common_.size());
    } catch (const std::bad_alloc&) {
      // Without room for a copy, by comparisons in place.
    }
  }
  if (!spare.empty()) {
    // Least significant digit first, each pass stable, digits of at most 12 bits.
    const int passes = (keyBits_ + 11) / 12;
    const int bits = passes > 0 ? (keyBits_ + passes - 1) / passes : 0;
    const std::uint32_t mask = (1u << bits) - 1;
    std::vector<std::size_t> starts(std::size_t{1} << bits);
    for (int shift = 0; shift < passes * bits; shift += bits) {
      std::fill(starts.begin(), starts.end(), 0);
      // Each pass counts the keys per digit, turns the counts into start offsets, then scatters
      // the matches in their present order, which keeps the pass stable.
      for (const CommonMatch& m : common_) ++starts[(m.key >> shift) & mask];
      std::size_t at = 0;
      for (std::size_t& start : starts) {
        const std::size_t n = start;
        start = at;
        at += n;
      }
      for (const CommonMatch& m : common_) spare[starts[(m.key >> shift) & mask]++] = m;
      // After the swap, common_ holds this pass's output, which is the next pass's input.
      common_.swap(spare);
    }
  } else if (keyBits_ <= 32) {
    std::sort(common_.begin(), common_.end(), [](const CommonMatch& a, const CommonMatch& b) { return a.key < b.key; });
  } else {
    // When keys hold only ranks, grades are read from the store, and ties are ordered by rank.
    std::sort(common_.begin(), common_.end(), [this](const CommonMatch& a, const CommonMatch& b) {
      const int ga = store_.Grade(a.id);
      const int gb = store_.Grade(b.id);
      return ga != gb ? ga < gb : a.key < b.key;
    });
  }
  for (std::size_t i = 0; i < common_.size() && !out_.Failed() && !Limited(i); ++i) PrintMatch(common_[i].id);
}

void FindSink::Flush() {
  out_.Write(std::string_view(lines_, used_));
  used_ = 0;
}

void FindSink::Finish() {
  // Matches that arrived as texts read from the file are sorted and printed by this branch.
  if ((mode_ == Mode::Sorted || mode_ == Mode::Commonness) && !read_.empty()) {
    // Matches read from the file have no ranks: their texts are compared,
    // equal ones kept in the order found, which is the order of the ranks.
    const auto text = [this](const ReadMatch& m) { return std::string_view(readTexts_.data() + m.begin, m.size); };
    const bool byGrade = mode_ == Mode::Commonness;
    // For commonness the grade comes first, then CompareMatches. The stable sort keeps equal texts
    // in the order they arrived.
    std::stable_sort(read_.begin(), read_.end(), [&](const ReadMatch& a, const ReadMatch& b) {
      if (byGrade && a.grade != b.grade) return a.grade < b.grade;
      return CompareMatches(text(a), text(b)) < 0;
    });
    for (std::size_t i = 0; i < read_.size() && !out_.Failed() && !Limited(i); ++i) {
      if (showGrades_)
        PrintGraded(text(read_[i]), read_[i].grade);
      else
        Print(text(read_[i]));
    }
  } else if (mode_ == Mode::Sorted) {
    // The collection is flushed before its rows are read by At.
    sorted_.Flush();
    for (std::size_t row = 0; row < sorted_.Count() && !out_.Failed() && !Limited(row); ++row)
      PrintMatch(sorted_.At(row));
  } else if (mode_ == Mode::Commonness) {
    PrintByCommonness();
  }
  // The last partial buffer is written before the count, which is printed only in counting mode.
  Flush();
  if (mode_ == Mode::Count) out_.Printf("%ld\n", Count());
}

}  // namespace lom

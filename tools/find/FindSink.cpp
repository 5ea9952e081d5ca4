// lom-find's sink (see FindSink.h).
#include "tools/find/FindSink.h"

#include <algorithm>

#include "dictionary/Windows1252.h"
#include "search/MatchOrder.h"

namespace lom {
namespace {

// Appends a Windows-1252 text as UTF-8: at most three bytes a character.
char* AppendUtf8(char* out, std::string_view text) {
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
  sorted_.Reset(store);
}

void FindSink::AddMatches(const WordId* ids, std::size_t count) {
  switch (mode_) {
    case Mode::Count: break;
    // Counted only once taken: a batch refused for want of memory comes again.
    case Mode::Sorted: sorted_.Add(ids, count, true); break;
    case Mode::Unsorted:
      for (std::size_t i = 0; i < count && !out_.Failed() && !Limited(i); ++i) Print(store_.Text(ids[i], text_));
      Flush();
      if (out_.Failed()) stop_();
      break;
  }
  count_ += static_cast<long>(count);
  // In store order the first matches found are the first printed.
  if (limit_ > 0 && count_ >= limit_ && mode_ != Mode::Sorted) stop_();
}

void FindSink::AddReadMatches(const WordId*, const std::string_view* texts, std::size_t count) {
  switch (mode_) {
    case Mode::Count: break;
    case Mode::Sorted: {
      // Room for the whole batch first: out of memory, none of it is taken.
      std::size_t bytes = 0;
      for (std::size_t i = 0; i < count; ++i) bytes += texts[i].size();
      if (readTexts_.capacity() - readTexts_.size() < bytes)
        readTexts_.reserve(std::max(readTexts_.size() + bytes, 2 * readTexts_.capacity()));
      if (read_.capacity() - read_.size() < count) read_.reserve(std::max(read_.size() + count, 2 * read_.capacity()));
      for (std::size_t i = 0; i < count; ++i) {
        read_.push_back({static_cast<std::uint32_t>(readTexts_.size()), static_cast<std::uint32_t>(texts[i].size())});
        readTexts_.append(texts[i]);
      }
      break;
    }
    case Mode::Unsorted:
      for (std::size_t i = 0; i < count && !out_.Failed() && !Limited(i); ++i) Print(texts[i]);
      Flush();
      if (out_.Failed()) stop_();
      break;
  }
  count_ += static_cast<long>(count);
  if (limit_ > 0 && count_ >= limit_ && mode_ != Mode::Sorted) stop_();
}

void FindSink::ReportDamage(int, const std::string& text) {
  // What was printed before the damage is out before the message that follows it.
  Flush();
  reportDamage_(text);
}

void FindSink::Print(std::string_view text) {
  char* end = AppendUtf8(lines_ + used_, text);
  *end++ = '\n';
  used_ = static_cast<std::size_t>(end - lines_);
  if (used_ >= kLinesBytes) Flush();
}

void FindSink::Flush() {
  out_.Write(std::string_view(lines_, used_));
  used_ = 0;
}

void FindSink::Finish() {
  if (mode_ == Mode::Sorted && !read_.empty()) {
    // Matches read from the file have no ranks: their texts are compared,
    // equal ones kept in the order found, which is the order of the ranks.
    const auto text = [this](const ReadMatch& m) { return std::string_view(readTexts_.data() + m.begin, m.size); };
    std::stable_sort(read_.begin(), read_.end(),
                     [&](const ReadMatch& a, const ReadMatch& b) { return CompareMatches(text(a), text(b)) < 0; });
    for (std::size_t i = 0; i < read_.size() && !out_.Failed() && !Limited(i); ++i) Print(text(read_[i]));
  } else if (mode_ == Mode::Sorted) {
    sorted_.Flush();
    for (std::size_t row = 0; row < sorted_.Count() && !out_.Failed() && !Limited(row); ++row)
      Print(store_.Text(sorted_.At(row), text_));
  }
  Flush();
  if (mode_ == Mode::Count) out_.Printf("%ld\n", Count());
}

}  // namespace lom

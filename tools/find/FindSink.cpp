// lom-find's sink (see FindSink.h).
#include "tools/find/FindSink.h"

#include "dictionary/Windows1252.h"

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
  count_ += static_cast<long>(count);
  switch (mode_) {
    case Mode::Count: return;
    case Mode::Sorted: sorted_.Add(ids, count, true); return;
    case Mode::Unsorted:
      for (std::size_t i = 0; i < count && !out_.Failed(); ++i) Print(ids[i]);
      Flush();
      if (out_.Failed()) stop_();
      return;
  }
}

void FindSink::ReportDamage(int, const std::string& text) {
  // What was printed before the damage is out before the message that follows it.
  Flush();
  reportDamage_(text);
}

void FindSink::Print(WordId id) {
  WordText text;
  char* end = AppendUtf8(lines_ + used_, store_.Text(id, text));
  *end++ = '\n';
  used_ = static_cast<std::size_t>(end - lines_);
  if (used_ >= kLinesBytes) Flush();
}

void FindSink::Flush() {
  out_.Write(std::string_view(lines_, used_));
  used_ = 0;
}

void FindSink::Finish() {
  if (mode_ == Mode::Sorted) {
    sorted_.Flush();
    for (std::size_t row = 0; row < sorted_.Count() && !out_.Failed(); ++row) Print(sorted_.At(row));
  }
  Flush();
  if (mode_ == Mode::Count) out_.Printf("%ld\n", count_);
}

}  // namespace lom

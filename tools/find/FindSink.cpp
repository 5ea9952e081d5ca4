// lom-find's sink (see FindSink.h).
#include "tools/find/FindSink.h"

#include "dictionary/Windows1252.h"

namespace lom {
namespace {

constexpr std::size_t kPieceBytes = 1 << 16;

bool IsAscii(std::string_view text) {
  for (char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

}  // namespace

FindSink::FindSink(const std::shared_ptr<const WordStore>& store, Mode mode, FindOutput& out,
                   std::function<void(const std::string&)> reportDamage, std::function<void()> stop)
    : store_(*store), mode_(mode), out_(out), reportDamage_(std::move(reportDamage)), stop_(std::move(stop)) {
  sorted_.Reset(store);
  lines_.reserve(kPieceBytes + kWordTextSize * 2);
}

void FindSink::AddMatches(const WordId* ids, std::size_t count) {
  count_ += static_cast<long>(count);
  switch (mode_) {
    case Mode::Count:
      return;
    case Mode::Sorted:
      sorted_.Add(ids, count, true);
      return;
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
  const std::string_view word = store_.Text(id, text);
  if (IsAscii(word)) {
    lines_.append(word);
  } else {
    lines_ += Windows1252ToUtf8(word);
  }
  lines_ += '\n';
  if (lines_.size() >= kPieceBytes) Flush();
}

void FindSink::Flush() {
  out_.Write(lines_);
  lines_.clear();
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

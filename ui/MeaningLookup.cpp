// The window's lookups of related words (see MeaningLookup.h).
#include "ui/MeaningLookup.h"

#include <QMetaObject>
#include <system_error>
#include <utility>

namespace lom {

MeaningLookup::MeaningLookup(std::string wordnetFolder, QObject* parent)
    : QObject(parent), folder_(std::move(wordnetFolder)) {}

MeaningLookup::~MeaningLookup() {
  if (thread_.joinable()) thread_.join();
}

void MeaningLookup::LookUp(const QString& meaning) {
  meaning_ = meaning;
  if (meaning.trimmed().isEmpty()) {
    waiting_.reset();
    related_.reset();
    ready_ = true;
    emit Found();
    return;
  }
  ready_ = false;
  if (thread_.joinable()) {
    waiting_ = meaning;
    return;
  }
  Start(meaning);
}

void MeaningLookup::Start(const QString& meaning) {
  const auto lookUp = [this, meaning, folder = folder_, text = meaning.toStdString()] {
    auto related = std::make_shared<const RelatedWords>(FindRelatedWords(WordNetDatabase(folder), text));
    // Queued to this object: the destructor joins the thread first, so the
    // object is there when the call is posted, and Qt drops the call if the
    // object is gone when its turn comes.
    QMetaObject::invokeMethod(
        this, [this, meaning, related = std::move(related)] { Finished(meaning, related); }, Qt::QueuedConnection);
  };
  try {
    thread_ = std::thread(lookUp);
  } catch (const std::system_error&) {
    // No thread to be had: the window waits for this one lookup instead.
    lookUp();
  }
}

void MeaningLookup::Finished(const QString& meaning, std::shared_ptr<const RelatedWords> related) {
  if (thread_.joinable()) thread_.join();
  if (waiting_) {
    const QString next = *waiting_;
    waiting_.reset();
    Start(next);
    return;
  }
  if (meaning != meaning_) return;
  related_ = std::move(related);
  ready_ = true;
  emit Found();
}

}  // namespace lom

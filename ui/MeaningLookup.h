// MeaningLookup: the window's search by meaning looks the words related to
// the typed meaning up here, off the window's thread (a lookup reads the
// WordNet database through, some tens of milliseconds). One lookup runs at
// a time; a meaning typed meanwhile is looked up next, and only the latest
// meaning's answer is given.
#ifndef LOM_UI_MEANINGLOOKUP_H
#define LOM_UI_MEANINGLOOKUP_H

#include <QObject>
#include <QString>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "wordnet/RelatedWords.h"

namespace lom {

class MeaningLookup : public QObject {
  Q_OBJECT

 public:
  explicit MeaningLookup(std::string wordnetFolder, QObject* parent = nullptr);
  // Waits for the lookup under way.
  ~MeaningLookup() override;

  // Looks `meaning` up; an empty meaning is answered at once, with null.
  void LookUp(const QString& meaning);
  // The meaning last asked for, and whether its answer has come.
  const QString& Meaning() const { return meaning_; }
  bool Ready() const { return ready_; }
  // The answer for Meaning(), once Ready(); null for an empty meaning.
  const std::shared_ptr<const RelatedWords>& Related() const { return related_; }

 signals:
  // The answer for Meaning() has come.
  void Found();

 private:
  void Start(const QString& meaning);
  void Finished(const QString& meaning, std::shared_ptr<const RelatedWords> related);

  std::string folder_;
  QString meaning_;
  bool ready_ = true;
  std::shared_ptr<const RelatedWords> related_;
  std::thread thread_;
  std::optional<QString> waiting_;  // asked for while a lookup ran
};

}  // namespace lom

#endif

// DefinitionService: lom-define on the session bus. It owns the well-known
// name io.github.lom.Define and serves, at object path /Define, the method
// that LOM Word Search's bus route calls: lom.WordSearch.Lookup.LookupWord(s)
// -> b. So with DDEService=io.github.lom.Define and DDETopic=Define in
// [Lookup], the Lookup button shows the word in the running window.
//
// The name also keeps lom-define to one window: a second lom-define finds
// the name taken and hands its word to the owner with the same call.
#ifndef LOM_TOOLS_DEFINE_DEFINITIONSERVICE_H
#define LOM_TOOLS_DEFINE_DEFINITIONSERVICE_H

#include <QObject>
#include <QString>

namespace lom {

class DefinitionWindow;

inline constexpr char kDefinitionServiceName[] = "io.github.lom.Define";
inline constexpr char kDefinitionTopic[] = "Define";

class DefinitionService : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "lom.WordSearch.Lookup")

 public:
  // `window` is not owned and must outlive the service.
  explicit DefinitionService(DefinitionWindow* window, QObject* parent = nullptr) : QObject(parent), window_(window) {}

 public slots:
  // Shows the word and brings the window to the front; an empty word only
  // brings the window up. True once the window shows it, whether or not
  // the database has the word: the window says which.
  bool LookupWord(const QString& word);

 private:
  DefinitionWindow* window_;
};

enum class BusStart {
  Serving,     // this program owns the name and serves the word lookups
  HandedOver,  // another lom-define owns it and has taken the word
  Alone,       // no bus, or an owner that did not take the word: this window works on its own
};

// Registers the service and claims the name, or hands `word` to the program
// that holds it.
BusStart StartOnBus(DefinitionService& service, const QString& word);

}  // namespace lom

#endif

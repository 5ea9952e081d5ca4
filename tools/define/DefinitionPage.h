// DefinitionPage: what lom-define's window shows, as the rich text a
// QTextBrowser displays: a word's entries under a heading per part of
// speech, each sense numbered with its synonyms (links that look the synonym
// up) and its examples in italics; or a plain statement that the word has no
// entry, or that the database is missing or damaged and what to do about it.
#ifndef LOM_TOOLS_DEFINE_DEFINITIONPAGE_H
#define LOM_TOOLS_DEFINE_DEFINITIONPAGE_H

#include <QPalette>
#include <QString>
#include <QUrl>

#include "wordnet/WordNetDatabase.h"

namespace lom {

// The page for `result`, the lookup of `word` in the database in `folder`.
QString DefinitionPage(const QString& word, const LookupResult& result, const QString& folder);

// The page before any word has been looked up.
QString FirstPage();

// The style sheet of the pages, in the palette's colours.
QString DefinitionStyleSheet(const QPalette& palette);

// A sentence on what is wrong with a missing or damaged database, for the
// window and for standard error; empty when the result is neither. The
// remedy is what to do about it.
QString DatabaseProblem(const LookupResult& result, const QString& folder);
QString DatabaseRemedy(LookupStatus status);

// The links of synonyms: the word they look up, or an empty string for any
// other link.
QUrl LookupLink(const QString& word);
QString LinkedWord(const QUrl& link);

// The name of a part of speech as a heading: "Noun", "Verb", ...
QString PartOfSpeechName(PartOfSpeech partOfSpeech);

}  // namespace lom

#endif

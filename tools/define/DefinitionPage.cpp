// The pages of lom-define (see DefinitionPage.h). They use only the HTML and
// CSS that QTextDocument understands: headings, a numbered list per entry,
// line breaks inside a sense, spans and links. Every text from the database
// or the user is escaped.
#include "tools/define/DefinitionPage.h"

#include <QColor>
#include <QStringList>
#include <string>
#include <vector>

namespace lom {
namespace {

constexpr char kLinkScheme[] = "define";
// The characters of a word too long to look up that its page shows.
constexpr int kTooLongShown = 40;

QString Escaped(const std::string& text) { return QString::fromUtf8(text).toHtmlEscaped(); }

// `a` with `weight` of `b`.
QColor Blend(const QColor& a, const QColor& b, double weight) {
  return QColor::fromRgbF(static_cast<float>(a.redF() * (1 - weight) + b.redF() * weight),
                          static_cast<float>(a.greenF() * (1 - weight) + b.greenF() * weight),
                          static_cast<float>(a.blueF() * (1 - weight) + b.blueF() * weight));
}

QString Quoted(const QString& text) { return QStringLiteral("\u201C%1\u201D").arg(text); }

QString SenseItem(const Sense& sense) {
  QStringList lines;
  if (!sense.definition.empty()) lines << Escaped(sense.definition);
  if (!sense.synonyms.empty()) {
    QStringList links;
    for (const std::string& synonym : sense.synonyms) {
      const QString word = QString::fromUtf8(synonym);
      links << QStringLiteral("<a href=\"%1\">%2</a>")
                   .arg(LookupLink(word).toString(QUrl::FullyEncoded).toHtmlEscaped(), word.toHtmlEscaped());
    }
    lines << QStringLiteral("<span class=\"synonyms\">Synonyms: %1</span>").arg(links.join(QStringLiteral(", ")));
  }
  for (const Example& example : sense.examples) {
    QString line = QStringLiteral("<span class=\"example\">%1</span>").arg(Quoted(Escaped(example.text)));
    if (!example.source.empty()) {
      line += QStringLiteral("<span class=\"source\"> \u2014 %1</span>").arg(Escaped(example.source));
    }
    lines << line;
  }
  return QStringLiteral("<li>%1</li>").arg(lines.join(QStringLiteral("<br/>")));
}

QString EntriesPage(const QString& word, const LookupResult& result) {
  const std::string asked = IndexForm(word.toStdString());
  QString html = QStringLiteral("<h1>%1</h1>").arg(word.trimmed().toHtmlEscaped());
  for (auto group = result.entries.begin(); group != result.entries.end();) {
    auto end = group;
    while (end != result.entries.end() && end->partOfSpeech == group->partOfSpeech) ++end;
    html += QStringLiteral("<h2>%1</h2>").arg(PartOfSpeechName(group->partOfSpeech));
    // The lemma is named where it is not simply the word asked for:
    // "cats" shows the senses of cat, "better" those of good too.
    const bool nameLemmas = end - group > 1 || IndexForm(group->lemma) != asked;
    for (; group != end; ++group) {
      if (nameLemmas) html += QStringLiteral("<p class=\"lemma\">%1</p>").arg(Escaped(group->lemma));
      html += QStringLiteral("<ol>");
      for (const Sense& sense : group->senses) html += SenseItem(sense);
      html += QStringLiteral("</ol>");
    }
  }
  return html;
}

// The command that installs the database, or installs it again.
QString DatabaseCommand(LookupStatus status) {
  return status == LookupStatus::DatabaseMissing ? QStringLiteral("sudo apt install wordnet-base")
                                                 : QStringLiteral("sudo apt install --reinstall wordnet-base");
}

QString DatabaseAdvice(LookupStatus status) {
  return status == LookupStatus::DatabaseMissing ? QStringLiteral("Install Debian\u2019s wordnet-base package:")
                                                 : QStringLiteral("Reinstall Debian\u2019s wordnet-base package:");
}

}  // namespace

QString PartOfSpeechName(PartOfSpeech partOfSpeech) {
  switch (partOfSpeech) {
    case PartOfSpeech::Noun: return QStringLiteral("Noun");
    case PartOfSpeech::Verb: return QStringLiteral("Verb");
    case PartOfSpeech::Adjective: return QStringLiteral("Adjective");
    case PartOfSpeech::Adverb: return QStringLiteral("Adverb");
  }
  return {};
}

// The word is the link's fragment, the one part of a URL that may hold any
// text at all ("//", "?", "#" included).
QUrl LookupLink(const QString& word) {
  QUrl link;
  link.setScheme(QLatin1String(kLinkScheme));
  link.setFragment(word, QUrl::DecodedMode);
  return link;
}

QString LinkedWord(const QUrl& link) {
  return link.scheme() == QLatin1String(kLinkScheme) ? link.fragment(QUrl::FullyDecoded) : QString();
}

QString DatabaseProblem(const LookupResult& result, const QString& folder) {
  const QString problem = QString::fromUtf8(result.problem);
  switch (result.status) {
    case LookupStatus::DatabaseMissing:
      return QStringLiteral("There is no WordNet database in %1: %2.").arg(folder, problem);
    case LookupStatus::DatabaseDamaged:
      return QStringLiteral("The WordNet database in %1 is damaged: %2.").arg(folder, problem);
    case LookupStatus::Found:
    case LookupStatus::NoEntry:
    case LookupStatus::TooLong: break;
  }
  return {};
}

QString DatabaseRemedy(LookupStatus status) { return DatabaseAdvice(status) + u' ' + DatabaseCommand(status); }

QString DefinitionPage(const QString& word, const LookupResult& result, const QString& folder) {
  switch (result.status) {
    case LookupStatus::Found: return EntriesPage(word, result);
    case LookupStatus::NoEntry:
      return QStringLiteral(
                 "<h1>%1</h1><p>WordNet has no entry for %2.</p>"
                 "<p class=\"note\">Check the spelling, or look up another form of the word.</p>")
          .arg(word.trimmed().toHtmlEscaped(), Quoted(word.trimmed().toHtmlEscaped()));
    case LookupStatus::TooLong:
      // Only the word's start is shown: laying out a heading of a million
      // letters would hold the window for minutes.
      return QStringLiteral(
                 "<h1>%1\u2026</h1><p>This word is too long to look up: a word has at most %2 "
                 "characters.</p>")
          .arg(word.trimmed().left(kTooLongShown).toHtmlEscaped())
          .arg(kMaxLookupCharacters);
    case LookupStatus::DatabaseMissing:
    case LookupStatus::DatabaseDamaged: break;
  }
  const QString heading = result.status == LookupStatus::DatabaseMissing ? QStringLiteral("No WordNet database")
                                                                         : QStringLiteral("Damaged WordNet database");
  return QStringLiteral("<h1>%1</h1><p>%2</p><p>%3</p><pre>%4</pre>")
      .arg(heading, DatabaseProblem(result, folder).toHtmlEscaped(), DatabaseAdvice(result.status),
           DatabaseCommand(result.status));
}

QString FirstPage() {
  return QStringLiteral(
      "<h1>LOM Definitions</h1>"
      "<p>Type a word above and press Enter to see its meanings.</p>"
      "<p class=\"note\">In LOM Word Search, select a match and press Lookup to see it here.</p>");
}

QString DefinitionStyleSheet(const QPalette& palette) {
  const QColor text = palette.color(QPalette::Text);
  const QString muted = Blend(text, palette.color(QPalette::Base), 0.4).name();
  // The desktop's link colour, toned down towards the text: a page of
  // synonyms is mostly links.
  const QString accent = Blend(palette.color(QPalette::Link), text, 0.3).name();
  return QStringLiteral(
             "h1 { font-size: x-large; margin-top: 0px; margin-bottom: 6px; }"
             "h2 { font-size: medium; color: %1; margin-top: 14px; margin-bottom: 4px; }"
             "p.lemma { font-weight: bold; margin-top: 6px; margin-bottom: 2px; }"
             "ol { margin-top: 0px; margin-bottom: 0px; }"
             "li { margin-bottom: 6px; }"
             "span.synonyms { color: %2; }"
             "span.example { font-style: italic; color: %2; }"
             "span.source { color: %2; }"
             "p.note { color: %2; }"
             "a { color: %1; text-decoration: none; }")
      .arg(accent, muted);
}

}  // namespace lom

/*
 * Shows one line of plain text, cut with an ellipsis to the label's width; SetText and resizeEvent
 * both refresh the tool tip, since either can change whether the line is cut.
 */
#include "ui/StatusLine.h"

#include <QLocale>
#include <QPainter>
#include <QStyle>

namespace lom {

QString CountText(long long count) {
  QLocale locale;
  // The C locale groups no digits, so 515817 would show bare; English shows "515,817".
  if (locale.language() == QLocale::C) locale = QLocale(QLocale::English);
  return locale.toString(count);
}

StatusLine::StatusLine(QWidget* parent) : QLabel(parent) {
  setObjectName(QStringLiteral("statusLine"));
  setTextFormat(Qt::PlainText);
  setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

void StatusLine::SetText(const QString& text) {
  if (text == this->text()) return;
  setText(text);
  UpdateToolTip();
}

QString StatusLine::ShownText() const {
  return fontMetrics().elidedText(text(), Qt::ElideRight, contentsRect().width());
}

// A zero minimum width lets the layout shrink the line below its text's width.
QSize StatusLine::minimumSizeHint() const { return {0, QLabel::minimumSizeHint().height()}; }

void StatusLine::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  style()->drawItemText(&painter, contentsRect(), int(alignment()), palette(), isEnabled(), ShownText(),
                        foregroundRole());
}

void StatusLine::resizeEvent(QResizeEvent* event) {
  QLabel::resizeEvent(event);
  UpdateToolTip();
}

void StatusLine::UpdateToolTip() { setToolTip(ShownText() == text() ? QString() : text()); }

}  // namespace lom

// The About box (see AboutBox.h).
#include "ui/AboutBox.h"

#include <QDate>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QStyle>
#include <QSysInfo>
#include <QVBoxLayout>

#include "resources/DialogTemplates.h"
#include "ui/ProgramIcon.h"

#ifndef LOM_VERSION
#error "the build gives LOM_VERSION, the project's version"
#endif
#ifndef LOM_BUILD_DATE
#error "the build gives LOM_BUILD_DATE, the day it was configured (yyyy-mm-dd)"
#endif

namespace lom {
namespace {

// Shown centred in this order, above the version line.
const char* const kLines[] = {
    "LOM Word Search, the pattern and anagram finder",
    "Written for crossword solvers and word-game players",
    "Questions and reports: see the README beside the program",
    "Help: press F1 in any window",
};

}  // namespace

AboutBox::AboutBox(QWidget* parent, AppServices& services) : TemplateDialog(parent, services, kAboutTemplate) {}

QString AboutBox::VersionLine() {
  // LOM_BUILD_DATE is parsed as an ISO date (yyyy-mm-dd).
  const QDate built = QDate::fromString(QStringLiteral(LOM_BUILD_DATE), Qt::ISODate);
  // Two spaces before the parenthesis, as the line has always been set.
  return QStringLiteral("Version %1  (%2 bit), %3")
      .arg(QStringLiteral(LOM_VERSION))
      .arg(QSysInfo::WordSize)
      .arg(QLocale(QLocale::English).toString(built, QStringLiteral("d MMMM yyyy")));
}

void AboutBox::BuildControls() {
  auto* column = new QVBoxLayout(this);
  auto* icon = new QLabel(this);
  // The icon is sized as the style sizes message-box icons, so it matches them on each platform.
  const int side = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
  icon->setPixmap(ProgramIcon().pixmap(side, side));
  icon->setAlignment(Qt::AlignHCenter);
  column->addWidget(icon);
  auto centred = [&](const QString& text) {
    auto* label = new QLabel(text, this);
    label->setAlignment(Qt::AlignHCenter);
    // The lines can be selected with the mouse, so the version can be copied.
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    column->addWidget(label);
    return label;
  };
  for (const char* line : kLines) centred(QString::fromUtf8(line));
  // A gap of two line heights separates the version line from the lines above.
  column->addSpacing(2 * fontMetrics().height());
  // The object name lets the version label be found with findChild.
  centred(VersionLine())->setObjectName(QStringLiteral("versionLine"));

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
  buttons->setCenterButtons(true);
  QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
  // Setting the text replaces the button box's own label for the standard OK button.
  ok->setText(QStringLiteral("OK"));
  ok->setDefault(true);
  AddControl(kIdOk, ok);
  // Accepting closes the window with kIdOk, the same id the button is registered under.
  connect(buttons, &QDialogButtonBox::accepted, this, [this] { CloseWindow(kIdOk); });
  column->addWidget(buttons);
  // SetFixedSize fixes the dialog at its layout's size hint, so it cannot be resized.
  column->setSizeConstraint(QLayout::SetFixedSize);
  // Focus on the default OK button makes Enter close the box at once.
  ok->setFocus(Qt::OtherFocusReason);
}

}  // namespace lom

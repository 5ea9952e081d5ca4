// The application-wide help key (see HelpKeyFilter.h).
#include "ui/HelpKeyFilter.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QWidget>

#include "ui/templates/TemplateDialog.h"

namespace lom {

HelpKeyFilter::HelpKeyFilter(QWidget* mainWindow, QObject* parent) : QObject(parent), mainWindow_(mainWindow) {}

HelpKeyFilter::~HelpKeyFilter() { Remove(); }

void HelpKeyFilter::Install() {
  if (installed_ || !QCoreApplication::instance()) return;
  QCoreApplication::instance()->installEventFilter(this);
  installed_ = true;
}

void HelpKeyFilter::Remove() {
  if (!installed_) return;
  if (QCoreApplication::instance()) QCoreApplication::instance()->removeEventFilter(this);
  installed_ = false;
}

QWidget* HelpKeyFilter::OwningWindow(QWidget* widget) {
  QWidget* window = widget->window();
  while (window->windowType() == Qt::Popup && window->parentWidget()) window = window->parentWidget()->window();
  return window;
}

bool HelpKeyFilter::IsMenuOfMainWindow(QWidget* window) const {
  // A menu is a window of its own, so the walk goes by parent, not by window().
  for (QWidget* widget = window; widget; widget = widget->parentWidget()) {
    if (widget == mainWindow_) return true;
  }
  return false;
}

bool HelpKeyFilter::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(event)->key() != Qt::Key_F1) return false;
  // The window system's window sees the key before the widget it hands it
  // to: answering the widget alone answers each press once.
  if (!watched->isWidgetType() || !mainWindow_) return false;
  auto* widget = static_cast<QWidget*>(watched);

  if (qobject_cast<QMenu*>(widget->window())) {
    if (IsMenuOfMainWindow(widget->window())) {
      QCoreApplication::postEvent(mainWindow_, new QEvent(TemplateDialog::HelpMessageType()));
    }
    return false;
  }

  QWidget* window = OwningWindow(widget);
  const bool ourDialog = window->isWindow() && qobject_cast<TemplateDialog*>(window);
  if (window != mainWindow_ && !ourDialog) return false;
  QCoreApplication::postEvent(window, new QEvent(TemplateDialog::HelpMessageType()));
  return true;
}

}  // namespace lom

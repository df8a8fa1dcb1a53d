/*
 * Copies a command's look to its button at each changed signal and passes clicks back; the button
 * owns the link.
 */
#include "ui/ActionLink.h"

#include <QAction>
#include <QToolButton>

namespace rhymell::ui {

TActionLink::TActionLink(QAction* action, QToolButton* button)
    : QObject(button), action_(action), button_(button), flag_(action->isEnabled()) {
  button_->setEnabled(flag_);
  ActionChanged();
  connect(action_, &QAction::changed, this, &TActionLink::ActionChanged);
  connect(button_, &QToolButton::clicked, action_, &QAction::trigger);
}

void TActionLink::ActionChanged() {
  button_->setIcon(action_->icon());
  button_->setToolTip(action_->toolTip());
  button_->setText(action_->iconText());
  const bool flag = action_->isEnabled();
  if (flag != flag_) {
    // A button locked while flag_ is true differs from it and is skipped; flag_ still turns false,
    // so the next true enables the button.
    if (button_->isEnabled() == flag_) button_->setEnabled(flag);
    flag_ = flag;
  }
}

}  // namespace rhymell::ui

#include "ui/ErrorBox.h"

#include <QMessageBox>

namespace rhymell::ui {

QString ErrorBoxText(const QString& message) {
  if (!message.isEmpty() && message.back() > u'.') return message + u'.';
  return message;
}

void ShowErrorBox(QWidget* parent, const QString& message) {
  QMessageBox box(QMessageBox::Critical, QString::fromUtf8(ApplicationTitle), ErrorBoxText(message), QMessageBox::Ok,
                  parent);
  box.exec();
}

}  // namespace rhymell::ui

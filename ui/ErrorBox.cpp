/*
 * Turns an exception into the text of a modal box: ErrorMessage picks the wording by the error's
 * type, and ErrorBoxText ends it as a sentence just before it is shown.
 */
#include "ui/ErrorBox.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <cstring>
#include <system_error>

#include "strings/Strings.h"
#include "ui/StringTable.h"
#include "verinfo/VersionRecord.h"

namespace rhymell::ui {

QString SystemReason(int code) {
  // Qt's own translations hold the commonest of the C library's texts under
  // this context, in the C library's English words.
  return QCoreApplication::translate("QIODevice", std::strerror(code));
}

QString ErrorMessage(const std::exception& error) {
  if (dynamic_cast<const TNoVersionInfoError*>(&error)) return Tr(strings::SNoVersionInfo);
  // Only codes of these two categories are taken as errno values for strerror; a system_error of
  // another category, such as iostream's, keeps its what().
  if (const auto* system = dynamic_cast<const std::system_error*>(&error);
      system &&
      (system->code().category() == std::generic_category() || system->code().category() == std::system_category()))
    return TrFormat(strings::SSystemError, {SystemReason(system->code().value()).toStdString()});
  return QString::fromUtf8(error.what());
}

QString ErrorBoxText(const QString& message) {
  // back() needs a non-empty text. By code, "?" (0x3F) gets a stop after it, ")" (0x29) does not.
  if (!message.isEmpty() && message.back() > u'.') return message + u'.';
  return message;
}

void ShowErrorBox(QWidget* parent, const QString& message) {
  QMessageBox box(QMessageBox::Critical, QString::fromUtf8(ApplicationTitle), ErrorBoxText(message), QMessageBox::Ok,
                  parent);
  box.exec();
}

}  // namespace rhymell::ui

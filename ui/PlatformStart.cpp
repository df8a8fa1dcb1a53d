#include "ui/PlatformStart.h"

#include <QByteArray>
#include <QLocale>
#include <QTranslator>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "generator/TextFormat.h"
#include "strings/Strings.h"

namespace rhymell::ui {

namespace {

struct THeldMessage {
  QtMsgType Type;
  std::string Category;
  std::string File;
  std::string Function;
  int Line;
  QString Text;
};

QtMessageHandler previousHandler = nullptr;
bool holding = false;
std::vector<THeldMessage>& Held() {
  static std::vector<THeldMessage> held;
  return held;
}

std::string Copy(const char* text) { return text ? std::string(text) : std::string(); }

// A fatal message while the window system starts is Qt giving up on the
// display: the program ends there with its own line instead of an abort.
void HoldOrEnd(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (type == QtFatalMsg) {
    const QByteArray line = NoDisplayMessage().toLocal8Bit() + '\n';
    std::fwrite(line.constData(), 1, static_cast<size_t>(line.size()), stderr);
    std::fflush(stderr);
    std::_Exit(1);
  }
  Held().push_back({type, Copy(context.category), Copy(context.file), Copy(context.function), context.line, text});
}

QString Translated(std::string_view entry, const QTranslator& translator) {
  const QByteArray source(entry.data(), static_cast<qsizetype>(entry.size()));
  const QString translation = translator.translate(strings::Context, source.constData());
  return translation.isEmpty() ? QString::fromUtf8(source) : translation;
}

}  // namespace

TPlatformStart::TPlatformStart() {
  holding = true;
  previousHandler = qInstallMessageHandler(HoldOrEnd);
}

TPlatformStart::~TPlatformStart() { Started(); }

void TPlatformStart::Started() {
  if (!holding) return;
  holding = false;
  qInstallMessageHandler(previousHandler);
  for (const THeldMessage& message : Held()) {
    const QMessageLogContext context(message.File.c_str(), message.Line, message.Function.c_str(),
                                     message.Category.c_str());
    qt_message_output(message.Type, context, message.Text);
  }
  Held().clear();
}

QString NoDisplayMessage() {
  // The application's translators are not installed yet: read the
  // program's own translation here.
  QTranslator translator;
  static_cast<void>(
      translator.load(QLocale(), QStringLiteral("rhymell"), QStringLiteral("_"), QStringLiteral(":/i18n")));
  const QString x11 = qEnvironmentVariable("DISPLAY");
  const QString wayland = qEnvironmentVariable("WAYLAND_DISPLAY");
  if (x11.isEmpty() && wayland.isEmpty()) return Translated(strings::SNoDisplaySet, translator);
  const std::string pattern = Translated(strings::SDisplayUnreachable, translator).toStdString();
  return QString::fromStdString(Format(pattern, {x11.toStdString(), wayland.toStdString()}));
}

}  // namespace rhymell::ui

#include "ui/PlatformStart.h"

#include <QByteArray>
#include <QLocale>
#include <QStringList>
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

// Qt's own reason why the window system did not start: the warnings it gave
// on the way (the display it could not connect to, the plug-in it could not
// find or load) and the plug-ins it offers, as one line.
QString QtReason(const QString& fatalText) {
  QStringList parts;
  for (const THeldMessage& message : Held()) parts << message.Text;
  static const QString offered = QStringLiteral("Available platform plugins are:");
  const qsizetype at = fatalText.indexOf(offered);
  if (at >= 0) parts << fatalText.mid(at);
  QStringList reason;
  for (QString part : parts) {
    part = part.simplified();
    while (part.endsWith(u'.')) part.chop(1);
    if (!part.isEmpty() && !reason.contains(part)) reason << part;
  }
  return reason.join(QStringLiteral("; "));
}

// A fatal message while the window system starts is Qt giving up on the
// display: the program ends there with its own line instead of an abort.
void HoldOrEnd(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (type == QtFatalMsg) {
    const QByteArray line = StartFailureMessage(QtReason(text)).toLocal8Bit() + '\n';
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

namespace {

// Whether QT_QPA_PLATFORM names a window system whose display variable is
// set: then that display is what did not answer.
bool NamesPlatformOf(const QString& platforms, QLatin1String prefix) {
  for (const QString& platform : platforms.split(u';', Qt::SkipEmptyParts))
    if (platform.trimmed().startsWith(prefix)) return true;
  return false;
}

}  // namespace

QString StartFailureMessage(const QString& qtReason) {
  // The application's translators are not installed yet: read the
  // program's own translation here.
  QTranslator translator;
  static_cast<void>(
      translator.load(QLocale(), QStringLiteral("rhymell"), QStringLiteral("_"), QStringLiteral(":/i18n")));
  const QString x11 = qEnvironmentVariable("DISPLAY");
  const QString wayland = qEnvironmentVariable("WAYLAND_DISPLAY");
  const QString platform = qEnvironmentVariable("QT_QPA_PLATFORM").trimmed();
  // A platform set by hand that is not the one of a display that is set
  // (a name Qt does not know, Wayland with no Wayland display, X11 with only
  // a Wayland display): the setting is what is wrong, not the display.
  const bool displayOfPlatform = platform.isEmpty() ||
                                 (!x11.isEmpty() && NamesPlatformOf(platform, QLatin1String("xcb"))) ||
                                 (!wayland.isEmpty() && NamesPlatformOf(platform, QLatin1String("wayland")));
  if (!displayOfPlatform) {
    const std::string pattern = Translated(strings::SPlatformCannotStart, translator).toStdString();
    return QString::fromStdString(Format(pattern, {platform.toStdString(), qtReason.toStdString()}));
  }
  if (x11.isEmpty() && wayland.isEmpty()) return Translated(strings::SNoDisplaySet, translator);
  if (wayland.isEmpty())
    return QString::fromStdString(
        Format(Translated(strings::SX11DisplayUnreachable, translator).toStdString(), {x11.toStdString()}));
  if (x11.isEmpty())
    return QString::fromStdString(
        Format(Translated(strings::SWaylandDisplayUnreachable, translator).toStdString(), {wayland.toStdString()}));
  const std::string pattern = Translated(strings::SDisplayUnreachable, translator).toStdString();
  return QString::fromStdString(Format(pattern, {x11.toStdString(), wayland.toStdString()}));
}

}  // namespace rhymell::ui

// A tool of the desktop (xdotool, xclip, xprop …) run to its end by a test
// that drives a window from outside, with every wait bounded.
#pragma once

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

struct TToolResult {
  bool Finished = false;
  int ExitCode = -1;
  QString Out;
};

// Runs `program` in `env`; `input`, when given, is written to its standard
// input and its output is not read (xclip -i stays in the background as the
// clipboard's owner: it must not hold this side's pipes).
inline TToolResult RunTool(const QProcessEnvironment& env, const QString& program, const QStringList& args,
                           const QByteArray& input, int waitMs) {
  QProcess process;
  process.setProcessEnvironment(env);
  process.setStandardErrorFile(QProcess::nullDevice());
  if (!input.isNull()) process.setStandardOutputFile(QProcess::nullDevice());
  process.start(program, args);
  TToolResult result;
  if (!process.waitForStarted(waitMs)) return result;
  if (!input.isNull()) {
    process.write(input);
    process.closeWriteChannel();
  }
  if (!process.waitForFinished(waitMs)) {
    process.kill();
    process.waitForFinished(waitMs);
    return result;
  }
  result.Finished = process.exitStatus() == QProcess::NormalExit;
  result.ExitCode = process.exitCode();
  if (input.isNull()) result.Out = QString::fromUtf8(process.readAllStandardOutput());
  return result;
}

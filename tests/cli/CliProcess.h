// Runs rhymell-cli as a user would: a real process, its two streams and its
// exit code. Test programs define RHYMELL_CLI_PATH to the built program.
#pragma once

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

inline const QString CliPath = QStringLiteral(RHYMELL_CLI_PATH);
inline constexpr int GenerousWaitMs = 60000;  // a guard against hangs, not a timing

struct TCliResult {
  int ExitCode = -1;  // -1 also when the process crashed or did not finish
  QByteArray Out;
  QByteArray Err;
};

// With a non-empty `wrapper` (such as setpriv and its options) the program
// runs through it.
inline TCliResult RunCli(const QStringList& args,
                         const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment(),
                         const QStringList& wrapper = {}) {
  QProcess process;
  process.setProcessEnvironment(env);
  if (wrapper.isEmpty())
    process.start(CliPath, args);
  else
    process.start(wrapper.first(), wrapper.mid(1) + QStringList{"--", CliPath} + args);
  TCliResult result;
  if (!process.waitForFinished(GenerousWaitMs)) {
    process.kill();
    process.waitForFinished();
    result.Err = "did not finish: " + process.errorString().toUtf8();
    return result;
  }
  result.Out = process.readAllStandardOutput();
  result.Err = process.readAllStandardError();
  if (process.exitStatus() == QProcess::NormalExit) result.ExitCode = process.exitCode();
  return result;
}

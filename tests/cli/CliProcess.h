// Runs rhymell-cli as a user would: a real process, its two streams and its
// exit code. Test programs define RHYMELL_CLI_PATH to the built program.
#pragma once

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

inline const QString CliPath = QStringLiteral(RHYMELL_CLI_PATH);
inline constexpr int GenerousWaitMs = 60000;  // a guard against hangs, not a timing

// The one place where the tables learn which build they run: the program
// above, or the program named by RHYMELL_CLI_COMMAND. `./dev.sh test-windows`
// runs these same tables against rhymell-cli.exe under Wine that way
// (tests/windows), and the Windows build must then give the same bytes and
// exit codes as the Linux one.
inline QString CliCommand() {
  const QString command = qEnvironmentVariable("RHYMELL_CLI_COMMAND");
  return command.isEmpty() ? CliPath : command;
}

// Starts the program under test with `args`.
inline void StartCli(QProcess& process, const QStringList& args) { process.start(CliCommand(), args); }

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
    StartCli(process, args);
  else
    process.start(wrapper.first(), wrapper.mid(1) + QStringList{"--", CliCommand()} + args);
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

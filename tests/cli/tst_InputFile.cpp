// The one file reader in process: every kind of file a user can name, read
// through the same call, and every failure as the whole message.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <functional>
#include <thread>

#include "cli/InputFile.h"
#include "tests/support/Throws.h"

using namespace rhymell::cli;

namespace {

constexpr std::size_t Limit = 16;

// Makes the input in `dir` and returns its path.
using TRecipe = std::function<std::string(const QString& dir)>;

std::string PathIn(const QString& dir, const char* name) { return (dir + "/" + name).toStdString(); }

std::string RegularFile(const QString& dir, const char* name, const std::string& content) {
  const std::string path = PathIn(dir, name);
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  const bool written = fd >= 0 && ::write(fd, content.data(), content.size()) == ssize_t(content.size());
  if (fd >= 0) ::close(fd);
  return written ? path : std::string();
}

// Writes `content` into `fd` from another thread and closes it, as the other
// end of a pipe or FIFO does; a reader that stops early ends the writing.
void WriteInBackground(int fd, std::string content) {
  std::thread([fd, content = std::move(content)] {
    for (std::size_t at = 0; at < content.size();) {
      const ssize_t wrote = ::write(fd, content.data() + at, content.size() - at);
      if (wrote <= 0) break;
      at += std::size_t(wrote);
    }
    ::close(fd);
  }).detach();
}

// A pipe named as process substitution names it, /dev/fd/N.
std::string PipeOf(const std::string& content, int& readEnd) {
  int ends[2];
  if (::pipe(ends) != 0) return {};
  readEnd = ends[0];
  WriteInBackground(ends[1], content);
  return "/dev/fd/" + std::to_string(ends[0]);
}

// The reader's message when it runs as the unprivileged user (nobody), in a
// child process, since root reads every file.
std::string MessageAsNobody(const std::string& path) {
  int ends[2];
  if (::pipe(ends) != 0) return "no pipe";
  const pid_t child = ::fork();
  if (child == 0) {
    std::string message = "read";
    if (::setgid(65534) != 0 || ::setuid(65534) != 0) message = "cannot become nobody";
    try {
      if (message == "read") ReadInputFile(path, Limit);
    } catch (const TFileError& error) {
      message = error.what();
    }
    (void)!::write(ends[1], message.data(), message.size());
    ::_exit(0);
  }
  ::close(ends[1]);
  std::string message(256, '\0');
  const ssize_t got = ::read(ends[0], message.data(), message.size());
  ::close(ends[0]);
  ::waitpid(child, nullptr, 0);
  message.resize(got > 0 ? std::size_t(got) : 0);
  return message;
}

}  // namespace

Q_DECLARE_METATYPE(TRecipe)

class TestInputFile : public QObject {
  Q_OBJECT

  QTemporaryDir dir_;
  int pipeEnd_ = -1;

 private slots:
  void initTestCase() {
    QVERIFY(dir_.isValid());
    std::signal(SIGPIPE, SIG_IGN);  // a writer whose reader stopped early sees EPIPE instead
  }

  void cleanup() {
    if (pipeEnd_ >= 0) ::close(pipeEnd_);
    pipeEnd_ = -1;
  }

  // Every kind reads whole, up to the limit exactly.
  void reads_data() {
    QTest::addColumn<TRecipe>("make");
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("regular file") << TRecipe([](const QString& dir) {
      return RegularFile(dir, "sixteen.json", "0123456789abcdef");
    }) << QByteArray("0123456789abcdef");
    QTest::newRow("empty file") << TRecipe([](const QString& dir) { return RegularFile(dir, "empty.json", ""); })
                                << QByteArray();
    QTest::newRow("FIFO with a writer") << TRecipe([](const QString& dir) {
      const std::string path = PathIn(dir, "fifo");
      if (::mkfifo(path.c_str(), 0600) != 0) return std::string();
      std::thread([path] {
        const int fd = ::open(path.c_str(), O_WRONLY);
        if (fd >= 0) WriteInBackground(fd, "from a FIFO");
      }).detach();
      return path;
    }) << QByteArray("from a FIFO");
  }
  void reads() {
    QFETCH(TRecipe, make);
    const std::string path = make(dir_.path());
    QVERIFY(!path.empty());
    QFETCH(QByteArray, content);
    QCOMPARE(QByteArray::fromStdString(ReadInputFile(path, Limit)), content);
  }

  void pipeAndStandardInput() {
    const std::string path = PipeOf("from a pipe", pipeEnd_);
    QCOMPARE(ReadInputFile(path, Limit), std::string("from a pipe"));

    int ends[2];
    QVERIFY(::pipe(ends) == 0);
    const int savedInput = ::dup(STDIN_FILENO);
    ::dup2(ends[0], STDIN_FILENO);
    ::close(ends[0]);
    WriteInBackground(ends[1], "on standard input");
    const std::string text = ReadInputFile("-", 64);
    ::dup2(savedInput, STDIN_FILENO);
    ::close(savedInput);
    QCOMPARE(text, std::string("on standard input"));
  }

  // Every failure: "FILE: reason", the reason the system's own.
  void refused_data() {
    QTest::addColumn<TRecipe>("make");
    QTest::addColumn<QString>("reason");
    QTest::newRow("missing") << TRecipe([](const QString& dir) { return PathIn(dir, "missing.json"); })
                             << "No such file or directory";
    QTest::newRow("directory") << TRecipe([](const QString& dir) { return dir.toStdString(); }) << "Is a directory";
    QTest::newRow("symlink loop") << TRecipe([](const QString& dir) {
      const std::string a = PathIn(dir, "loop-a"), b = PathIn(dir, "loop-b");
      return ::symlink(b.c_str(), a.c_str()) == 0 && ::symlink(a.c_str(), b.c_str()) == 0 ? a : std::string();
    }) << "Too many levels of symbolic links";
    QTest::newRow("regular file past the limit")
        << TRecipe([](const QString& dir) { return RegularFile(dir, "seventeen.json", "0123456789abcdefg"); })
        << "the file is larger than 16 bytes";
  }
  void refused() {
    QFETCH(TRecipe, make);
    QFETCH(QString, reason);
    const std::string path = make(dir_.path());
    QVERIFY(!path.empty());
    VERIFY_THROWS_WITH(TFileError, ReadInputFile(path, Limit), path + ": " + reason.toStdString());
  }

  // A stream that would go on for ever stops at the limit.
  void endlessPipeStopsAtTheLimit() {
    const std::string path = PipeOf(std::string(1 << 20, 'x'), pipeEnd_);
    VERIFY_THROWS_WITH(TFileError, ReadInputFile(path, Limit), path + ": the file is larger than 16 bytes");
  }

  // Root reads every file, so as root the reader runs as nobody.
  void unreadableAsAnotherUser() {
    const std::string path = RegularFile(dir_.path(), "private.json", "{}");
    QVERIFY(::chmod(path.c_str(), 0) == 0);
    QVERIFY(::chmod(dir_.path().toLocal8Bit().constData(), 0755) == 0);
    if (::geteuid() == 0)
      QCOMPARE(QString::fromStdString(MessageAsNobody(path)), QString::fromStdString(path + ": Permission denied"));
    else
      VERIFY_THROWS_WITH(TFileError, ReadInputFile(path, Limit), path + ": Permission denied");
  }

  // Names are shown on one line, and standard input by name.
  void namesInMessages() {
    VERIFY_THROWS_WITH(TFileError,
                       ReadInputFile("no\x1b"
                                     "c\rsuch",
                                     Limit),
                       "no\\x1bc\\rsuch: No such file or directory");
    QCOMPARE(DisplayName("-"), std::string("standard input"));
  }
};

QTEST_GUILESS_MAIN(TestInputFile)
#include "tst_InputFile.moc"

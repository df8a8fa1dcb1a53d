// A private X server for the window benchmarks: Xvfb on the first free
// display number, ended with the benchmark (also when the benchmark dies).
#pragma once

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

class TXvfbServer {
 public:
  // Starts Xvfb with one 24-bit screen and waits until it takes connections.
  // Exits the benchmark with a message when it cannot.
  TXvfbServer() {
    int fds[2];
    if (pipe(fds) != 0) Fail(std::string("pipe failed: ") + std::strerror(errno));
    pid_ = fork();
    if (pid_ < 0) Fail(std::string("fork failed: ") + std::strerror(errno));
    if (pid_ == 0) {
      close(fds[0]);
      prctl(PR_SET_PDEATHSIG, SIGTERM);
      // Xvfb's own chatter (font path, keymap warnings) is not ours to show.
      if (std::freopen("/dev/null", "w", stderr) == nullptr) _exit(127);
      const std::string fd = std::to_string(fds[1]);
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp", "-noreset",
             static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fds[1]);
    // Xvfb writes its display number, then a newline, once it is ready.
    std::string number;
    char c = 0;
    while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    if (number.empty()) {
      Stop();
      Fail("Xvfb did not start (is the xvfb package installed?)");
    }
    display_ = ":" + number;
  }

  ~TXvfbServer() { Stop(); }
  TXvfbServer(const TXvfbServer&) = delete;
  TXvfbServer& operator=(const TXvfbServer&) = delete;

  // The DISPLAY value for clients, e.g. ":1".
  const std::string& Display() const { return display_; }

 private:
  [[noreturn]] static void Fail(const std::string& what) {
    std::fprintf(stderr, "Xvfb: %s\n", what.c_str());
    std::exit(1);
  }

  void Stop() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

  pid_t pid_ = -1;
  std::string display_;
};

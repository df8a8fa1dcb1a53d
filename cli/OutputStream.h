// A buffered writer on a file descriptor that reports a closed pipe apart
// from other write failures.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace rhymell::cli {

// The reader went away (EPIPE); the program ends quietly.
class TPipeClosed : public std::exception {
 public:
  const char* what() const noexcept override { return "output pipe closed"; }
};

class TOutputStream {
 public:
  explicit TOutputStream(int fd);
  ~TOutputStream();
  TOutputStream(const TOutputStream&) = delete;
  TOutputStream& operator=(const TOutputStream&) = delete;

  // A text of FlushAt bytes or more, such as a writer's own full block,
  // goes to the descriptor at once, after what is buffered, without a copy.
  void Write(std::string_view text) {
    if (text.size() >= FlushAt) return WriteThrough(text);
    buffer_.append(text);
    if (buffer_.size() >= FlushAt) Flush();
  }
  void WriteLine(std::string_view line) {
    buffer_.append(line);
    buffer_.push_back('\n');
    if (buffer_.size() >= FlushAt) Flush();
  }
  // Throws TPipeClosed on EPIPE and std::runtime_error on any other failure.
  void Flush();

  static constexpr std::size_t FlushAt = 64 * 1024;

 private:
  void WriteThrough(std::string_view text);
  // The one place that hands bytes to the descriptor.
  void WriteAll(std::string_view bytes);

  int fd_;
  std::string buffer_;
};

}  // namespace rhymell::cli

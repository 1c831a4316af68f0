// Standard output for the whole run of the tool: every write of std::cout
// goes through it, the first failure is kept with its reason, and at the end
// whatever could not be written turns success into failure.
#ifndef PCBNAMES_STANDARD_OUTPUT_H
#define PCBNAMES_STANDARD_OUTPUT_H

#include <cstddef>
#include <streambuf>

namespace pcbnames {

class StandardOutput {
 public:
  StandardOutput();
  ~StandardOutput();
  StandardOutput(const StandardOutput&) = delete;
  StandardOutput& operator=(const StandardOutput&) = delete;

  // Flushes the output and asks its file to report a deferred write error,
  // as closing it would. Returns exitCode, or 2 with a message on standard
  // error when the output was not written whole.
  int finish(int exitCode);

 private:
  // Writes to the C library's stdout, keeping the errno of the first failure.
  class Buffer : public std::streambuf {
   public:
    int error() const { return error_; }

   protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* text, std::streamsize count) override;
    int sync() override;

   private:
    bool put(const char* text, std::size_t count);
    void recordFailure();
    int error_ = 0;
  };

  Buffer buffer_;
  std::streambuf* previous_;
};

}  // namespace pcbnames

#endif

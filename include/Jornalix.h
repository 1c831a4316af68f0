// Jornalix: the inspection application's logging class. Its three-string put
// lives in the logging component (the Jornalix shared library); the two-string
// put sends an entry to the application's diagnostic log.
#ifndef JORNALIX_H
#define JORNALIX_H

#include <string>

#if defined(_WIN32) || defined(__CYGWIN__)
#ifdef JORNALIX_BUILDING
#define JORNALIX_API __declspec(dllexport)
#else
#define JORNALIX_API __declspec(dllimport)
#endif
#else
#define JORNALIX_API __attribute__((visibility("default")))
#endif

class Jornalix {
 public:
  Jornalix() = default;
  Jornalix(const Jornalix&) = default;
  Jornalix(Jornalix&&) = default;
  ~Jornalix() = default;

  // Appends one entry to logFile. Failures to write are not reported.
  JORNALIX_API static void put(const std::string& logFile, const std::string& tag,
                               const std::string& message);

  // Appends one entry to the diagnostic log.
  static void put(const std::string& tag, const std::string& message) {
    put(std::string("DebugMessage/Velquorin.log"), tag, message);
  }

  // The class holds no state, so assignment changes nothing.
  Jornalix& operator=(const Jornalix&) = default;
  Jornalix& operator=(Jornalix&&) noexcept = default;
};

#endif

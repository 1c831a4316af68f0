// Switches the calling thread to another locale for the scope of an object.
#ifndef PCBTRANS_TESTS_THREAD_LOCALE_H
#define PCBTRANS_TESTS_THREAD_LOCALE_H

#ifndef _WIN32
#include <locale.h>

#include <cstdlib>

namespace testing_support {

class ThreadLocale {
 public:
  explicit ThreadLocale(const char* name)
      : locale_(newlocale(LC_ALL_MASK, name, static_cast<locale_t>(nullptr))),
        previous_(locale_ != static_cast<locale_t>(nullptr) ? uselocale(locale_)
                                                            : static_cast<locale_t>(nullptr)) {}
  ~ThreadLocale() {
    if (!available()) return;
    uselocale(previous_);
    freelocale(locale_);
  }
  ThreadLocale(const ThreadLocale&) = delete;
  ThreadLocale& operator=(const ThreadLocale&) = delete;

  bool available() const { return locale_ != static_cast<locale_t>(nullptr); }

 private:
  locale_t locale_;
  locale_t previous_;
};

// Tests that need a locale skip without it, unless the run demands every
// locale (CI generates them), in which case its absence is a failure.
inline bool localesRequired() {
  return std::getenv("PCBTRANS_REQUIRE_LOCALES") != nullptr;
}

}  // namespace testing_support

#define REQUIRE_LOCALE(scope, name)                                      \
  if (!(scope).available()) {                                            \
    if (testing_support::localesRequired()) FAIL() << "no locale " name; \
    GTEST_SKIP() << "locale " name " is not installed";                  \
  }

#endif
#endif

#pragma once
// Puts the whole process (C and C++) under a German locale, where 1.5 is written "1,5" and 1234 is
// grouped "1.234", for the life of the object, then back to "C". The locale is taken from the
// system when it is installed, else compiled with localedef into a folder under the temporary
// directory (shared by the test processes, made once) and found through LOCPATH.
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#define PUFFRUN_TEST_LEAK_CHECKS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PUFFRUN_TEST_LEAK_CHECKS 1
#endif
#endif
#if defined(PUFFRUN_TEST_LEAK_CHECKS)
#include <sanitizer/lsan_interface.h>
#endif

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <locale>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>

namespace testsupport {

class GermanLocale {
public:
    GermanLocale() {
        if (const char* path = std::getenv("LOCPATH")) savedLocPath_ = path;
        active_ = Use() || (Compile() && Use());
    }
    ~GermanLocale() {
        std::setlocale(LC_ALL, "C");
        std::locale::global(std::locale::classic());
        if (savedLocPath_)
            ::setenv("LOCPATH", savedLocPath_->c_str(), 1);
        else
            ::unsetenv("LOCPATH");
    }
    GermanLocale(const GermanLocale&) = delete;
    GermanLocale& operator=(const GermanLocale&) = delete;

    // False when no German locale could be had; the caller skips.
    bool Active() const { return active_; }

private:
    static constexpr const char* kName = "de_DE.UTF-8";

    static bool Use() {
        if (!std::setlocale(LC_ALL, kName)) return false;
        try {
#if defined(PUFFRUN_TEST_LEAK_CHECKS)
            // glibc's newlocale loses its copy of LOCPATH (42 bytes); that is not ours to find.
            __lsan::ScopedDisabler notOurs;
#endif
            std::locale::global(std::locale(kName));
        } catch (const std::runtime_error&) {
            std::setlocale(LC_ALL, "C");
            return false;
        }
        // Only a locale that writes numbers differently shows anything.
        const std::lconv* conventions = std::localeconv();
        return conventions && std::string(conventions->decimal_point) == ",";
    }

    static bool Compile() {
        namespace fs = std::filesystem;
        const fs::path root = fs::temp_directory_path() / "puffrun-test-locales";
        std::error_code ignored;
        if (!fs::exists(root / kName / "LC_NUMERIC", ignored)) {
            // Made beside the shared folder and moved into place, so that tests running at the same
            // time never see a half-written locale.
            const fs::path scratch =
                fs::temp_directory_path() / ("puffrun-test-locales-" + std::to_string(::getpid()));
            fs::create_directories(scratch, ignored);
            const std::string command =
                "localedef -i de_DE -f UTF-8 '" + (scratch / kName).string() + "' >/dev/null 2>&1";
            // Its exit status counts warnings about the character set too; what it wrote decides.
            (void)std::system(command.c_str());
            if (!fs::exists(scratch / kName / "LC_NUMERIC", ignored)) {
                fs::remove_all(scratch, ignored);
                return false;
            }
            fs::rename(scratch, root, ignored);  // fails harmlessly when another test got there first
            fs::remove_all(scratch, ignored);
        }
        ::setenv("LOCPATH", root.c_str(), 1);
        return true;
    }

    std::optional<std::string> savedLocPath_;
    bool active_ = false;
};

}  // namespace testsupport

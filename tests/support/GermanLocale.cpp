// Linked into every test that runs under the German locale: before any test
// starts, the C library must really be German. A locale that is only named in
// LC_ALL but not generated leaves the C library in "C" without a word, and the
// faults that a German desktop shows would stay hidden.

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

const bool germanLocaleChecked = [] {
    const char *wanted = std::getenv("LC_ALL");
    if (!std::setlocale(LC_ALL, "")) {
        std::fprintf(stderr, "FAIL: the locale '%s' does not exist in the C library (run tools/install-deps test)\n",
                     wanted ? wanted : "");
        std::exit(1);
    }
    const char *point = std::localeconv()->decimal_point;
    if (std::strcmp(point, ",") != 0) {
        std::fprintf(stderr, "FAIL: the C library's decimal separator is '%s', not the German ','\n", point);
        std::exit(1);
    }
    // Back to "C" as a program starts; the application object sets the user's locale.
    std::setlocale(LC_ALL, "C");
    return true;
}();

} // namespace

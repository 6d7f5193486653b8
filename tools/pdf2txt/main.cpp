// Pdf2Txt.exe: writes the text of a pre-summary PDF for the tracked-lot module's import.
//   Pdf2Txt.exe "<pdf>" "<txt>" S Animais 1 15
// See README.md for the arguments. Exit status 0 when the text file was written; 1 when the
// PDF cannot be read, gives no data line, or the text file cannot be written (no text file is
// left then); 2 for a wrong command line; 3 when the conversion ran past its time limit.
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <iostream>
#include <string>
#include <unistd.h>

#include "tools/pdf2txt/PdfText.h"

namespace {

const char kUsage[] =
    "Usage: Pdf2Txt.exe PDF TXT LAYOUT HEADING KEYCOLUMN KEYWIDTH\n"
    "   or: Pdf2Txt.exe --help | --version\n"
    "\n"
    "Writes the text of the pre-summary PDF to the text file TXT (UTF-8), one printed line\n"
    "per text line, top to bottom and page after page, headings included; empty lines and\n"
    "trailing blanks are left out. Pages or text turned a quarter, half or three quarters are\n"
    "read the right way up. The tracked-lot module runs it as\n"
    "    Pdf2Txt.exe \"<pdf>\" \"<txt>\" S Animais 1 15\n"
    "\n"
    "  LAYOUT     S: the words of each line in the columns they were printed in, on a grid\n"
    "             taken from the key fields, so proportional type gives the same columns;\n"
    "             N: the words of each line joined by one blank.\n"
    "  HEADING    a word (any case) that marks section headings, such as \"Animais\".\n"
    "  KEYCOLUMN  the column where the key field of a data line starts (1 = first column).\n"
    "  KEYWIDTH   the key field's width: a line whose first word is exactly this many digits\n"
    "             is a data line; its key field is written at KEYCOLUMN, however far right it\n"
    "             was printed, and its other words follow by the blanks printed between them.\n"
    "\n"
    "A PDF that cannot be read (not a PDF, damaged, encrypted, no pages) or that gives no data\n"
    "line (blank or scanned pages, no key field) ends with a message on standard error, exit\n"
    "status 1 and no text file; an existing TXT is then left as it was.\n"
    "Exit status: 0 written, 1 not readable, no data line or not writable, 2 wrong command\n"
    "line, 3 the conversion ran past its time limit (ZERVA_PDF2TXT_TIME_LIMIT seconds,\n"
    "default 300).\n";

extern "C" void timeLimit(int)
{
    static const char msg[] = "Pdf2Txt.exe: the conversion ran past its time limit\n";
    (void)!write(2, msg, sizeof msg - 1);
    _exit(3);
}

// Writes the lines to a new file beside txt and renames it over txt. The side file is
// created afresh under a name nobody chose (never through a link planted in the folder), so
// a link cannot turn the write onto another file; the rename replaces txt itself, even a link.
bool writeAside(const std::string &txt, const std::vector<std::string> &lines)
{
    std::string text;
    for (const std::string &l : lines)
        text += l + '\n';
    std::string partial = txt + ".part-XXXXXX";
    const int fd = mkostemp(partial.data(), O_CLOEXEC);
    if (fd < 0)
        return false;
    // mkostemp makes the file private; the text file gets the permissions of any new file.
    const mode_t mask = umask(0);
    umask(mask);
    bool ok = fchmod(fd, 0666 & ~mask) == 0;
    for (std::size_t done = 0; ok && done < text.size();) {
        const ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        ok = n > 0;
        if (ok)
            done += std::size_t(n);
    }
    ok = close(fd) == 0 && ok;
    ok = ok && std::rename(partial.c_str(), txt.c_str()) == 0;
    if (!ok) {
        const int why = errno;
        unlink(partial.c_str());
        errno = why;
    }
    return ok;
}

int fail(const std::string &message, int status)
{
    std::cerr << "Pdf2Txt.exe: " << message << '\n';
    return status;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::cout << kUsage;
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::cout << "Pdf2Txt.exe " ZERVA_VERSION "\n";
        return 0;
    }
    if (argc != 7) {
        std::cerr << kUsage;
        return 2;
    }
    const std::string pdf = argv[1];
    const std::string txt = argv[2];
    pdftext::Options options;
    try {
        options = pdftext::parseOptions(argv[3], argv[4], argv[5], argv[6]);
    } catch (const std::invalid_argument &e) {
        return fail(e.what(), 2);
    }

    long limit = 300;
    if (const char *env = std::getenv("ZERVA_PDF2TXT_TIME_LIMIT"))
        limit = std::max(1L, std::strtol(env, nullptr, 10));
    std::signal(SIGALRM, timeLimit);
    alarm(unsigned(limit));

    std::vector<std::string> lines;
    try {
        lines = pdftext::convertFile(pdf, options);
    } catch (const std::exception &e) {
        return fail(pdf + ": " + e.what(), 1);
    }

    // The limit is the reading's; writing is quick.
    alarm(0);
    // Written aside and renamed, so that the module never finds half a text file.
    if (!writeAside(txt, lines))
        return fail("cannot write " + txt + ": " + std::strerror(errno), 1);
    return 0;
}

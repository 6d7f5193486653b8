// Pdf2Txt.exe: writes the text of a pre-summary PDF for the tracked-lot module's import.
//   Pdf2Txt.exe "<pdf>" "<txt>" S Animais 1 15
// See README.md for the arguments. Exit status 0 when the text file was written; 1 when the
// PDF cannot be read or the text file cannot be written (no text file is left then); 2 for
// a wrong command line; 3 when the conversion ran past its time limit.
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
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
    "trailing blanks are left out. The tracked-lot module runs it as\n"
    "    Pdf2Txt.exe \"<pdf>\" \"<txt>\" S Animais 1 15\n"
    "\n"
    "  LAYOUT     S: every character at the column it was printed in, for a PDF printed in a\n"
    "             fixed-pitch font (the grid's pitch is the common width of its characters);\n"
    "             N: the words of each line joined by one blank.\n"
    "  HEADING    a word (any case) that marks section headings, such as \"Animais\"; headings\n"
    "             are written like other lines, but their type does not set the pitch.\n"
    "  KEYCOLUMN  the column where the key field of a data line starts (1 = first column).\n"
    "  KEYWIDTH   the key field's width: on each page, the leftmost first word of exactly this\n"
    "             many characters stands at KEYCOLUMN, which places column 1, so a line\n"
    "             printed further right keeps its leading blanks.\n"
    "\n"
    "A PDF that cannot be read (not a PDF, damaged, encrypted, no pages) ends with a message on\n"
    "standard error, exit status 1 and no text file; an existing TXT is then left as it was.\n"
    "Exit status: 0 written, 1 not readable or not writable, 2 wrong command line, 3 the\n"
    "conversion ran past its time limit (ZERVA_PDF2TXT_TIME_LIMIT seconds, default 300).\n";

// The half-written file, removed when the time limit strikes.
char g_partial[4096];

extern "C" void timeLimit(int)
{
    static const char msg[] = "Pdf2Txt.exe: the conversion ran past its time limit\n";
    if (g_partial[0])
        unlink(g_partial);
    (void)!write(2, msg, sizeof msg - 1);
    _exit(3);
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

    const std::string partial = txt + ".part";
    if (partial.size() >= sizeof g_partial)
        return fail("the text file's path is too long", 2);
    std::strcpy(g_partial, partial.c_str());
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

    // Written aside and renamed, so that the module never finds half a text file.
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        for (const std::string &l : lines)
            out << l << '\n';
        out.flush();
        if (!out) {
            out.close();
            std::remove(partial.c_str());
            return fail("cannot write " + txt, 1);
        }
    }
    if (std::rename(partial.c_str(), txt.c_str()) != 0) {
        std::remove(partial.c_str());
        return fail("cannot write " + txt + ": " + std::strerror(errno), 1);
    }
    alarm(0);
    return 0;
}

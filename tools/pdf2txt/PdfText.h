#pragma once
// The pre-summary converter's library (PDFtext.dll): the text of a PDF, one printed line per
// text line, each word at the column it was printed in. Plain C++ and poppler, so the
// converter, its tests and its fuzz target share it.
#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

namespace pdftext {

struct Options {
    // "S": every word at its printed column, on the grid of the key fields; "N": the words of
    // a line joined by one blank.
    bool keepColumns = true;
    // A line holding this word (any case) is a section heading; it is written like any other
    // line, and sets nothing of the grid when the page has no data line.
    std::string headingWord = "Animais";
    // The key field of a data line: its first printed word, keyWidth digits. It is written at
    // column keyColumn however far right it was printed; its width gives the grid's pitch and
    // where most key fields start gives column keyColumn for the other lines.
    int keyColumn = 1;
    int keyWidth = 15;
};

// A PDF that cannot be read (not a PDF, damaged, encrypted, without pages) or that gives no
// data line (no text at all, or no line starting with a key field).
class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The lines of the document (UTF-8, trailing blanks removed, empty lines left out).
std::vector<std::string> convertFile(const std::string &pdfPath, const Options &options);
std::vector<std::string> convertData(const char *data, std::size_t size, const Options &options);

// Parses the four constant arguments ("S Animais 1 15"); throws std::invalid_argument.
Options parseOptions(const std::string &layout, const std::string &headingWord,
                     const std::string &keyColumn, const std::string &keyWidth);

} // namespace pdftext

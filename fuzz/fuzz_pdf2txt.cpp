// Fuzzes the converter's PDF reading with mutated PDFs. Nothing may crash or hang; a document
// that reads gives lines without trailing blanks and never an empty one.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "tools/pdf2txt/PdfText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    pdftext::Options options;
    options.keepColumns = size % 2 == 0;
    try {
        for (const std::string &line : pdftext::convertData(reinterpret_cast<const char *>(data), size, options)) {
            if (line.empty() || line.back() == ' ') {
                std::fprintf(stderr, "invariant broken: empty line or trailing blank\n");
                std::abort();
            }
        }
    } catch (const pdftext::Error &) {
    }
    return 0;
}

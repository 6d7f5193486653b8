#include "tools/pdf2txt/PdfText.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <memory>
#include <poppler-document.h>
#include <poppler-global.h>
#include <poppler-page.h>

namespace pdftext {

namespace {

struct Glyph {
    double x, y, w, h;
    char32_t c;
    int word;   // index of the word (text box) on the page
};

struct Line {
    std::vector<Glyph> glyphs;
    double centre = 0;
    double height = 0;
    bool heading = false;
};

// UTF-8 of the code points, and back.
void appendUtf8(std::string &out, char32_t c)
{
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

std::u32string codePoints(const poppler::ustring &text)
{
    // ustring holds UTF-16 code units.
    std::u32string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t u = text[i];
        if (u >= 0xD800 && u < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) {
            u = 0x10000 + ((u - 0xD800) << 10) + (char32_t(text[i + 1]) - 0xDC00);
            ++i;
        }
        out += u;
    }
    return out;
}

char32_t lowerAscii(char32_t c)
{
    return c >= 'A' && c <= 'Z' ? c + 32 : c;
}

bool containsWord(const std::vector<Glyph> &glyphs, const std::string &word)
{
    if (word.empty() || glyphs.size() < word.size())
        return false;
    for (std::size_t i = 0; i + word.size() <= glyphs.size(); ++i) {
        std::size_t k = 0;
        while (k < word.size() && lowerAscii(glyphs[i + k].c) == lowerAscii(char32_t((unsigned char)word[k])))
            ++k;
        if (k == word.size())
            return true;
    }
    return false;
}

double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
    return v[v.size() / 2];
}

// Glyphs of a page grouped into printed lines, top to bottom, each left to right.
std::vector<Line> linesOf(const poppler::page &page, const Options &options)
{
    std::vector<Glyph> glyphs;
    int word = 0;
    for (const poppler::text_box &box : page.text_list()) {
        const std::u32string text = codePoints(box.text());
        for (std::size_t i = 0; i < text.size(); ++i) {
            const poppler::rectf r = box.char_bbox(i);
            if (!std::isfinite(r.x()) || !std::isfinite(r.y()) || !std::isfinite(r.width())
                || !std::isfinite(r.height()))
                continue;
            glyphs.push_back({r.x(), r.y(), r.width(), r.height(), text[i], word});
        }
        ++word;
    }
    std::stable_sort(glyphs.begin(), glyphs.end(),
                     [](const Glyph &a, const Glyph &b) { return a.y + a.h / 2 < b.y + b.h / 2; });
    std::vector<Line> lines;
    for (const Glyph &g : glyphs) {
        const double centre = g.y + g.h / 2;
        // A glyph belongs to the line above while its centre lies within half a line of it.
        if (lines.empty() || centre - lines.back().centre > std::max(lines.back().height, g.h) / 2) {
            lines.push_back({});
            lines.back().centre = centre;
            lines.back().height = g.h;
        }
        lines.back().glyphs.push_back(g);
    }
    for (Line &l : lines) {
        std::stable_sort(l.glyphs.begin(), l.glyphs.end(), [](const Glyph &a, const Glyph &b) { return a.x < b.x; });
        l.heading = containsWord(l.glyphs, options.headingWord);
    }
    return lines;
}

// Glyphs of the line's first word.
std::size_t firstWordLength(const Line &line)
{
    std::size_t n = 0;
    while (n < line.glyphs.size() && line.glyphs[n].word == line.glyphs.front().word)
        ++n;
    return n;
}

std::string layoutLine(const Line &line, double origin, double pitch, const Options &options)
{
    std::u32string cells;
    for (const Glyph &g : line.glyphs) {
        double column = double(options.keyColumn - 1) + std::round((g.x - origin) / pitch);
        column = std::clamp(column, 0.0, 4096.0);   // a runaway coordinate makes no huge line
        std::size_t at = std::size_t(column);
        // Two glyphs never share a cell: the later one moves right.
        while (at < cells.size() && cells[at] != U' ')
            ++at;
        if (at >= cells.size())
            cells.resize(at + 1, U' ');
        cells[at] = g.c;
    }
    std::string out;
    for (char32_t c : cells)
        appendUtf8(out, c);
    return out;
}

std::string wordsLine(const Line &line)
{
    std::string out;
    int word = line.glyphs.empty() ? 0 : line.glyphs.front().word;
    for (const Glyph &g : line.glyphs) {
        if (g.word != word && !out.empty())
            out += ' ';
        word = g.word;
        appendUtf8(out, g.c);
    }
    return out;
}

void pageLines(const poppler::page &page, const Options &options, std::vector<std::string> &out)
{
    const std::vector<Line> lines = linesOf(page, options);
    std::vector<double> widths;
    for (const Line &l : lines)
        if (!l.heading)
            for (const Glyph &g : l.glyphs)
                if (g.w > 0)
                    widths.push_back(g.w);
    if (widths.empty())
        for (const Line &l : lines)
            for (const Glyph &g : l.glyphs)
                if (g.w > 0)
                    widths.push_back(g.w);
    const double pitch = widths.empty() ? 1.0 : median(widths);

    // Column 1: where the key fields of the data lines start; else the page's left edge.
    double origin = HUGE_VAL;
    for (const Line &l : lines)
        if (!l.heading && !l.glyphs.empty() && firstWordLength(l) == std::size_t(options.keyWidth))
            origin = std::min(origin, l.glyphs.front().x);
    if (origin == HUGE_VAL) {
        for (const Line &l : lines)
            if (!l.glyphs.empty())
                origin = std::min(origin, l.glyphs.front().x);
    }

    for (const Line &l : lines) {
        std::string text = options.keepColumns ? layoutLine(l, origin, pitch, options) : wordsLine(l);
        while (!text.empty() && text.back() == ' ')
            text.pop_back();
        if (!text.empty())
            out.push_back(std::move(text));
    }
}

void quietPoppler()
{
    // poppler's own complaints about a damaged file would go to stderr between ours.
    static const bool quiet = [] {
        poppler::set_debug_error_function([](const std::string &, void *) {}, nullptr);
        return true;
    }();
    (void)quiet;
}

std::vector<std::string> convertDocument(std::unique_ptr<poppler::document> doc, const Options &options)
{
    if (!doc)
        throw Error("not a PDF file, or a damaged one");
    if (doc->is_locked())
        throw Error("the PDF is encrypted and needs a password");
    const int pages = doc->pages();
    if (pages <= 0)
        throw Error("the PDF has no pages");
    std::vector<std::string> out;
    for (int i = 0; i < pages; ++i) {
        std::unique_ptr<poppler::page> page(doc->create_page(i));
        if (!page)
            throw Error("page " + std::to_string(i + 1) + " cannot be read");
        pageLines(*page, options, out);
    }
    return out;
}

int positiveNumber(const std::string &text, const char *what)
{
    std::size_t used = 0;
    int n = 0;
    try {
        n = std::stoi(text, &used);
    } catch (const std::exception &) {
        used = 0;
    }
    if (used != text.size() || n < 1 || n > 1000)
        throw std::invalid_argument(std::string(what) + " must be a whole number from 1 to 1000, not '" + text + "'");
    return n;
}

} // namespace

std::vector<std::string> convertFile(const std::string &pdfPath, const Options &options)
{
    quietPoppler();
    std::ifstream probe(pdfPath, std::ios::binary);
    if (!probe)
        throw Error("cannot open " + pdfPath);
    probe.close();
    return convertDocument(std::unique_ptr<poppler::document>(poppler::document::load_from_file(pdfPath)), options);
}

std::vector<std::string> convertData(const char *data, std::size_t size, const Options &options)
{
    quietPoppler();
    if (size > std::size_t(0x7fffffff))
        throw Error("the PDF is too large");
    return convertDocument(
        std::unique_ptr<poppler::document>(poppler::document::load_from_raw_data(data, int(size))), options);
}

Options parseOptions(const std::string &layout, const std::string &headingWord, const std::string &keyColumn,
                     const std::string &keyWidth)
{
    Options o;
    if (layout == "S" || layout == "s")
        o.keepColumns = true;
    else if (layout == "N" || layout == "n")
        o.keepColumns = false;
    else
        throw std::invalid_argument("the layout must be S or N, not '" + layout + "'");
    o.headingWord = headingWord;
    o.keyColumn = positiveNumber(keyColumn, "the key column");
    o.keyWidth = positiveNumber(keyWidth, "the key width");
    return o;
}

} // namespace pdftext

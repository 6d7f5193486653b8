#include "tools/pdf2txt/PdfText.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <memory>
#include <poppler-document.h>
#include <poppler-global.h>
#include <poppler-page.h>

namespace pdftext {

namespace {

// A printed word in its line's reading frame: x grows along the line, y towards the next
// line, whatever way the page or the text is turned.
struct Word {
    double x, y, w, h;
    std::u32string text;
    double size = 0;   // the type's size
};

struct Line {
    std::vector<Word> words;   // left to right
    double centre = 0;
    double height = 0;
    double size = 0;           // the type's size of most of its words
    bool heading = false;
    bool key = false;          // starts with a key field
};

// UTF-8 of the code points.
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

bool containsWord(const Line &line, const std::string &word)
{
    if (word.empty())
        return false;
    for (const Word &w : line.words) {
        for (std::size_t i = 0; i + word.size() <= w.text.size(); ++i) {
            std::size_t k = 0;
            while (k < word.size() && lowerAscii(w.text[i + k]) == lowerAscii(char32_t((unsigned char)word[k])))
                ++k;
            if (k == word.size())
                return true;
        }
    }
    return false;
}

bool isKey(const Word &word, const Options &options)
{
    return word.text.size() == std::size_t(options.keyWidth)
        && std::all_of(word.text.begin(), word.text.end(), [](char32_t c) { return c >= U'0' && c <= U'9'; });
}

double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
    return v[v.size() / 2];
}

bool finite(const poppler::rectf &r)
{
    return std::isfinite(r.x()) && std::isfinite(r.y()) && std::isfinite(r.width()) && std::isfinite(r.height());
}

// A box of the page as shown (y down) in the frame of text turned by rotation quarter turns
// clockwise: poppler reports a turned page or turned text as it is shown, and the lines are
// read the right way up.
Word inReadingFrame(const poppler::rectf &r, int rotation, std::u32string text, double size)
{
    const double x = r.x(), y = r.y(), w = r.width(), h = r.height();
    switch (rotation) {
    case 1: return {y, -(x + w), h, w, std::move(text), size};
    case 2: return {-(x + w), -(y + h), w, h, std::move(text), size};
    case 3: return {-(y + h), x, h, w, std::move(text), size};
    default: return {x, y, w, h, std::move(text), size};
    }
}

// Words of one reading direction grouped into printed lines, top to bottom, each left to right.
std::vector<Line> linesOf(std::vector<Word> words, const Options &options)
{
    std::stable_sort(words.begin(), words.end(),
                     [](const Word &a, const Word &b) { return a.y + a.h / 2 < b.y + b.h / 2; });
    std::vector<Line> lines;
    for (Word &word : words) {
        const double centre = word.y + word.h / 2;
        // A word belongs to the line above while its centre lies within half a line of it.
        if (lines.empty() || centre - lines.back().centre > std::max(lines.back().height, word.h) / 2) {
            lines.push_back({});
            lines.back().centre = centre;
            lines.back().height = word.h;
        }
        lines.back().words.push_back(std::move(word));
    }
    for (Line &l : lines) {
        std::stable_sort(l.words.begin(), l.words.end(), [](const Word &a, const Word &b) { return a.x < b.x; });
        std::vector<double> sizes;
        for (const Word &w : l.words)
            sizes.push_back(w.size);
        l.size = median(sizes);
        l.heading = containsWord(l, options.headingWord);
        l.key = isKey(l.words.front(), options);
    }
    return lines;
}

// The grid of a page's lines: the width of a column (from the key fields' width, so it holds
// for proportional type too), where column 1 lies, and the width of one blank between words.
struct Grid {
    double pitch = 1;
    double origin = 0;
    double blank = 1;
    double size = 0;   // the type's size of the data lines
};

// Whether every gap is a whole number (at least one) of blanks of this width.
bool holdsWholeBlanks(const std::vector<double> &gaps, double unit)
{
    if (!(unit > 0))
        return false;
    for (double g : gaps) {
        const double n = g / unit;
        if (std::round(n) < 1 || std::abs(n - std::round(n)) > 0.25)
            return false;
    }
    return true;
}

// The width of one blank: gaps between words are whole numbers of blanks, so it is the largest
// width that divides every gap (a data line always has gaps of three and of two or four
// blanks). A fixed-pitch font's blank is a column; a proportional font's blank is narrower,
// widened word spacing makes it wider. 0 when no width of at least a quarter column fits.
double blankWidth(const std::vector<double> &gaps, double pitch)
{
    std::vector<double> distinct = gaps;
    std::sort(distinct.begin(), distinct.end());
    distinct.erase(std::unique(distinct.begin(), distinct.end(),
                               [pitch](double a, double b) { return b - a < pitch / 20; }),
                   distinct.end());
    if (distinct.size() > 64)
        distinct.resize(64);
    std::vector<double> candidates;
    for (double g : distinct)
        for (int k = 1; k <= 8; ++k)
            if (g / k >= pitch / 4)
                candidates.push_back(g / k);
    std::sort(candidates.begin(), candidates.end(), std::greater<>());
    for (double unit : candidates)
        if (holdsWholeBlanks(gaps, unit))
            return unit;
    return 0;
}

// Where most key fields start (the leftmost of equals): a line printed off the others moves
// neither the key column nor the lines placed by it.
double commonStart(std::vector<double> starts, double pitch)
{
    std::sort(starts.begin(), starts.end());
    if (starts.size() > 512)
        starts.resize(512);
    double best = starts.front();
    std::size_t most = 0;
    for (std::size_t i = 0; i < starts.size(); ++i) {
        std::size_t n = 0;
        for (std::size_t k = i; k < starts.size() && starts[k] - starts[i] < pitch / 2; ++k)
            ++n;
        if (n > most) {
            most = n;
            best = starts[i];
        }
    }
    return best;
}

// The gaps between the words of a line; words that touch (a change of type within a field)
// hold no blank and are left out.
std::vector<double> gapsOf(const Line &line, double pitch)
{
    std::vector<double> gaps;
    for (std::size_t i = 1; i < line.words.size() && i <= 4096; ++i) {
        const double g = line.words[i].x - (line.words[i - 1].x + line.words[i - 1].w);
        if (g >= pitch / 8)
            gaps.push_back(g);
    }
    return gaps;
}

Grid gridOf(const std::vector<Line> &lines)
{
    std::vector<double> pitches, origins, sizes, gaps;
    for (const Line &l : lines) {
        if (!l.key)
            continue;
        const Word &key = l.words.front();
        pitches.push_back(key.w / double(key.text.size()));
        origins.push_back(key.x);
        sizes.push_back(l.size);
    }
    if (!pitches.empty()) {
        const double pitch = median(pitches);
        for (const Line &l : lines) {
            if (l.key && gaps.size() < 4096) {
                const std::vector<double> g = gapsOf(l, pitch);
                gaps.insert(gaps.end(), g.begin(), g.end());
            }
        }
    }
    Grid grid;
    if (pitches.empty()) {
        // No key field on the page: the common width of the characters, from the left edge.
        for (const Line &l : lines) {
            if (l.heading && lines.size() > 1)
                continue;
            for (const Word &w : l.words)
                if (!w.text.empty() && w.w > 0)
                    pitches.push_back(w.w / double(w.text.size()));
            sizes.push_back(l.size);
        }
        grid.origin = HUGE_VAL;
        for (const Line &l : lines)
            grid.origin = std::min(grid.origin, l.words.front().x);
    }
    grid.pitch = median(pitches);
    if (!(grid.pitch > 0))
        grid.pitch = 1;
    if (!origins.empty())
        grid.origin = commonStart(origins, grid.pitch);
    // A page without data lines keeps a fixed-pitch font's blank.
    grid.blank = origins.empty() ? grid.pitch : blankWidth(gaps, grid.pitch);
    grid.size = median(sizes);
    return grid;
}

// A distance in columns or blanks; a runaway coordinate makes no huge line.
std::size_t cells(double n)
{
    return n >= 0 ? std::size_t(std::min(std::round(n), 4096.0)) : 0;
}

// Each word at its column: a data line's key field at the key column, any other line's first
// word by its distance from the key fields; the words after the first follow by the number of
// blanks the gap before them holds (in type of another size, blanks of that size).
std::string layoutLine(const Line &line, const Grid &grid, const Options &options)
{
    std::size_t column = std::size_t(options.keyColumn - 1);
    if (!line.key) {
        const double from = double(options.keyColumn - 1) + (line.words.front().x - grid.origin) / grid.pitch;
        column = cells(from);
    }
    double blank = grid.blank;
    if (!line.key && grid.size > 0 && line.size > 0)
        blank *= line.size / grid.size;
    // A line whose gaps are not whole blanks of the page (justified: widened by an amount of
    // its own) is counted in blanks of its own.
    const std::vector<double> gaps = gapsOf(line, grid.pitch);
    if (!holdsWholeBlanks(gaps, blank)) {
        const double own = blankWidth(gaps, grid.pitch);
        blank = own > 0 ? own : blank > 0 ? blank : grid.pitch;
    }
    std::string out(column, ' ');
    for (std::size_t i = 0; i < line.words.size(); ++i) {
        const Word &w = line.words[i];
        if (i > 0) {
            const Word &before = line.words[i - 1];
            const std::size_t blanks = cells((w.x - (before.x + before.w)) / blank);
            if (column + blanks > 8192)
                break;
            out.append(blanks, ' ');
            column += blanks;
        }
        for (char32_t c : w.text)
            appendUtf8(out, c);
        column += w.text.size();
    }
    return out;
}

std::string wordsLine(const Line &line)
{
    std::string out;
    for (const Word &w : line.words) {
        if (!out.empty())
            out += ' ';
        for (char32_t c : w.text)
            appendUtf8(out, c);
    }
    return out;
}

struct Tally {
    std::size_t words = 0;
    std::size_t keyLines = 0;
};

void pageLines(const poppler::page &page, const Options &options, std::vector<std::string> &out, Tally &tally)
{
    // Words by the way they read: a page or text turned a quarter is read turned back.
    std::vector<Word> byRotation[4];
    for (const poppler::text_box &box : page.text_list(poppler::page::text_list_include_font)) {
        const poppler::rectf r = box.bbox();
        std::u32string text = codePoints(box.text());
        if (text.empty() || !finite(r))
            continue;
        const int rotation = ((box.rotation() % 4) + 4) % 4;
        const double size = box.has_font_info() ? box.get_font_size() : 0;
        byRotation[rotation].push_back(inReadingFrame(r, rotation, std::move(text), std::isfinite(size) ? size : 0));
    }
    // The way most words read comes first; a stamp turned across the margin comes after.
    int order[4] = {0, 1, 2, 3};
    std::stable_sort(order, order + 4, [&byRotation](int a, int b) { return byRotation[a].size() > byRotation[b].size(); });
    for (int rotation : order) {
        if (byRotation[rotation].empty())
            continue;
        tally.words += byRotation[rotation].size();
        const std::vector<Line> lines = linesOf(std::move(byRotation[rotation]), options);
        const Grid grid = gridOf(lines);
        for (const Line &l : lines) {
            if (l.key)
                ++tally.keyLines;
            std::string text = options.keepColumns ? layoutLine(l, grid, options) : wordsLine(l);
            while (!text.empty() && text.back() == ' ')
                text.pop_back();
            if (!text.empty())
                out.push_back(std::move(text));
        }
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
    Tally tally;
    for (int i = 0; i < pages; ++i) {
        std::unique_ptr<poppler::page> page(doc->create_page(i));
        if (!page)
            throw Error("page " + std::to_string(i + 1) + " cannot be read");
        pageLines(*page, options, out, tally);
    }
    // A text file without a data line would pass for an empty pre-summary.
    if (tally.words == 0)
        throw Error("the PDF has no text (blank or scanned pages)");
    if (tally.keyLines == 0)
        throw Error("no line starts with a key field of " + std::to_string(options.keyWidth) + " digits");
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

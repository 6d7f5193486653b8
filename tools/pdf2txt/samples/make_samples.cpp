// presumario-samples: draws pre-summary PDFs from text files, as a slaughterhouse's system
// prints them: each line of the text in a fixed-pitch font, at the column it has in the text,
// headings ("Animais") in bold, a new page every N lines.
//   presumario-samples [--lines-per-page N] OUTPUT.pdf INPUT.txt
#include <QFile>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QStringList>
#include <QTextStream>
#include <cstdio>

namespace {

bool drawPdf(const QString &output, const QStringList &lines, int linesPerPage)
{
    QPdfWriter writer(output);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setResolution(300);
    writer.setCreator(QStringLiteral("presumario-samples"));
    QPainter painter(&writer);
    if (!painter.isActive())
        return false;
    QFont font(QStringLiteral("DejaVu Sans Mono"));
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    font.setPointSizeF(9);
    font.setKerning(false);
    QFont bold = font;
    bold.setBold(true);
    const QFontMetricsF metrics(font, &writer);
    const double left = writer.resolution() * 0.6;   // about 15 mm
    const double top = writer.resolution() * 0.6;
    int onPage = 0;
    double y = top + metrics.ascent();
    for (const QString &line : lines) {
        if (onPage == linesPerPage) {
            writer.newPage();
            onPage = 0;
            y = top + metrics.ascent();
        }
        const bool heading = line.contains(QLatin1String("Animais"), Qt::CaseInsensitive);
        painter.setFont(heading ? bold : font);
        // Leading blanks are printed as an offset, as a report generator places its fields.
        qsizetype lead = 0;
        while (lead < line.size() && line[lead] == QLatin1Char(' '))
            ++lead;
        painter.drawText(QPointF(left + lead * metrics.horizontalAdvance(QLatin1Char('0')), y), line.mid(lead));
        y += metrics.lineSpacing();
        ++onPage;
    }
    return painter.end();
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QGuiApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    int linesPerPage = 60;
    if (args.size() >= 2 && args[0] == QLatin1String("--lines-per-page")) {
        linesPerPage = qMax(1, args[1].toInt());
        args = args.mid(2);
    }
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: presumario-samples [--lines-per-page N] OUTPUT.pdf INPUT.txt\n");
        return 2;
    }
    QFile in(args[1]);
    if (!in.open(QIODevice::ReadOnly | QIODevice::Text)) {
        std::fprintf(stderr, "presumario-samples: cannot read %s\n", qPrintable(args[1]));
        return 1;
    }
    QStringList lines;
    QTextStream text(&in);
    QString line;
    while (text.readLineInto(&line))
        lines << line;
    if (!drawPdf(args[0], lines, linesPerPage)) {
        std::fprintf(stderr, "presumario-samples: cannot write %s\n", qPrintable(args[0]));
        return 1;
    }
    return 0;
}

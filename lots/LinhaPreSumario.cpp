#include "lots/LinhaPreSumario.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringList>

#include "platform/data/Errors.h"
#include "platform/data/Field.h"

namespace zerva::lots {

namespace {

bool branco(QChar c)
{
    return c.unicode() <= 0x20;
}

[[noreturn]] void numeroInvalido(const QString &texto)
{
    throw Exception(data::invalidNumberText(texto, data::FieldType::Float));
}

[[noreturn]] void dataInvalida(const QString &texto)
{
    throw Exception(data::invalidDateText(texto));
}

// A DIA number is printed text: a character that prints nothing (a control or format code,
// what a damaged file decodes to) is no part of one, and such a number is never stored.
void exigeNumeroImpresso(const QString &numero)
{
    bool impresso = true;
    QString visivel;
    for (const QChar c : numero) {
        if (c.isPrint()) {
            visivel += c;
        } else {
            impresso = false;
            visivel += QStringLiteral("[%1]").arg(c.unicode(), 2, 16, QLatin1Char('0')).toUpper();
        }
    }
    if (!impresso)
        throw Exception(QCoreApplication::translate(
                            "LinhaPreSumario",
                            "O número do DIA '%1' tem caracteres de controle (entre colchetes, em hexadecimal): "
                            "o arquivo está danificado.")
                            .arg(visivel));
}

// The order of day, month and year in a date picture such as "dd/mm/yyyy", and its separator.
struct OrdemData {
    QString ordem;   // "dmy", "mdy" or "ymd"
    QChar separador = QLatin1Char('/');
};

OrdemData ordemDaData(const QString &formato)
{
    OrdemData o;
    for (const QChar c : formato) {
        const QChar l = c.toLower();
        if (l == QLatin1Char('d') || l == QLatin1Char('m') || l == QLatin1Char('y')) {
            if (!o.ordem.contains(l))
                o.ordem += l;
        } else if (!c.isSpace()) {
            o.separador = c;
        }
    }
    if (o.ordem.size() != 3)
        o.ordem = QStringLiteral("dmy");
    return o;
}

} // namespace

QString aparaLinha(const QString &linha)
{
    qsizetype inicio = 0;
    qsizetype fim = linha.size();
    while (inicio < fim && branco(linha[inicio]))
        ++inicio;
    while (fim > inicio && branco(linha[fim - 1]))
        --fim;
    return linha.mid(inicio, fim - inicio);
}

bool ehCabecalhoMotivo(const QString &linha)
{
    return aparaLinha(linha).contains(QLatin1String("Animais"), Qt::CaseInsensitive);
}

bool ehLinhaAnimal(const QString &linha)
{
    return aparaLinha(linha).size() == kTamanhoLinhaAnimal;
}

QString campoLinha(const QString &linha, int inicio, int tamanho)
{
    if (inicio < 1 || tamanho <= 0 || inicio > linha.size())
        return {};
    return aparaLinha(linha.mid(inicio - 1, tamanho));
}

QString numeroDiaLinha(const QString &linha)
{
    return campoLinha(linha, 1, 15);
}

bool chaveEhNumeroDia(const QString &linha)
{
    // The number runs from position 1 up to the first blank, within the field.
    qsizetype fim = 0;
    while (fim < linha.size() && fim < 15 && !branco(linha[fim]))
        ++fim;
    if (fim < 14)
        return false;   // a blank first, a blank inside, or too short
    // The rest of the field and position 16 are blank: the number does not run on.
    for (qsizetype i = fim; i < linha.size() && i < 16; ++i)
        if (!branco(linha[i]))
            return false;
    return true;
}

QString decodificaTexto(const QByteArray &bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString texto = utf8.decode(bytes);
    if (!utf8.hasError()) {
        if (texto.startsWith(QChar(0xFEFF)))
            texto.remove(0, 1);
        return texto;
    }
    // Windows-1252 is Latin-1 but for 0x80 to 0x9F; the five codes it leaves undefined stay
    // the control characters Latin-1 gives them.
    static const char16_t k80a9F[32] = {
        0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
    texto.resize(bytes.size());
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        texto[i] = b >= 0x80 && b <= 0x9F ? QChar(k80a9F[b - 0x80]) : QChar(b);
    }
    return texto;
}

QStringList linhasDoTexto(const QString &texto)
{
    QStringList linhas = texto.split(QLatin1Char('\n'));
    // The line end of the last line opens no further line.
    if (!linhas.isEmpty() && linhas.last().isEmpty())
        linhas.removeLast();
    for (QString &l : linhas)
        if (l.endsWith(QLatin1Char('\r')))
            l.chop(1);
    return linhas;
}

double converteDecimal(const QString &texto)
{
    const data::FormatSettings &fs = data::FormatSettings::current();
    QString s = aparaLinha(texto);
    // Only the module's decimal separator is a decimal point; thousands are not written here.
    if (fs.decimalSeparator != QLatin1Char('.') && s.contains(QLatin1Char('.')))
        numeroInvalido(texto);
    s.replace(fs.decimalSeparator, QLatin1Char('.'));
    static const QRegularExpression numero(
        QStringLiteral("^[+-]?(\\d+(\\.\\d*)?|\\.\\d+)([eE][+-]?\\d+)?$"));
    if (!numero.match(s).hasMatch())
        numeroInvalido(texto);
    bool ok = false;
    const double valor = s.toDouble(&ok);
    if (!ok)
        numeroInvalido(texto);
    return valor;
}

QDate converteData(const QString &texto, int anoAtual)
{
    const OrdemData o = ordemDaData(data::FormatSettings::current().shortDateFormat);
    const QStringList partes = aparaLinha(texto).split(o.separador);
    if (partes.size() != 3)
        dataInvalida(texto);
    int d = 0, m = 0, y = 0;
    int digitosAno = 0;
    for (int i = 0; i < 3; ++i) {
        const QString &p = partes[i];
        if (p.isEmpty() || p.size() > 4)
            dataInvalida(texto);
        for (const QChar c : p)
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                dataInvalida(texto);
        const int valor = p.toInt();
        switch (o.ordem[i].toLatin1()) {
        case 'd': d = valor; break;
        case 'm': m = valor; break;
        default: y = valor; digitosAno = int(p.size()); break;
        }
    }
    if (digitosAno <= 2) {
        // The hundred years from fifty years ago.
        const int base = anoAtual - 50;
        y += base / 100 * 100;
        if (y < base)
            y += 100;
    }
    const QDate data(y, m, d);
    if (!data.isValid())
        dataInvalida(texto);
    return data;
}

AnimalPreSumario converteLinhaAnimal(const QString &linha, int anoAtual)
{
    AnimalPreSumario a;
    a.numeroDia = numeroDiaLinha(linha);
    exigeNumeroImpresso(a.numeroDia);
    a.idadeMeses = converteDecimal(campoLinha(linha, 18, 2));
    a.sexo = campoLinha(linha, 24, 1);
    a.dataNascimento = converteData(campoLinha(linha, 28, 8), anoAtual);
    return a;
}

} // namespace zerva::lots

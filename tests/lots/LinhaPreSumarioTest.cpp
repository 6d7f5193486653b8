// The lines of a pre-summary text file and the placing of DIAs over candidate GTAs, without a
// database.
#include <set>
#include "lots/ColocacaoDias.h"
#include "lots/LinhaPreSumario.h"
#include "platform/data/Errors.h"
#include <gtest/gtest.h>

namespace zerva::lots {
namespace {

// An animal line as the converter writes it: DIA at 1-15, age at 18-19, sex at 24, birth date
// at 28-35, breed and state at 38-48.
QString linha(const char *dia, const char *idade, const char *sexo, const char *data)
{
    return QStringLiteral("%1  %2    %3   %4  NELORE - MS")
        .arg(QLatin1String(dia), -15).arg(QLatin1String(idade), 2).arg(QLatin1String(sexo), 1)
        .arg(QLatin1String(data), 8);
}

TEST(LinhaPreSumario, KindsOfLine)
{
    const QString animal = linha("105500000000017", "24", "M", "15/03/21");
    ASSERT_EQ(animal.size(), kTamanhoLinhaAnimal);
    struct Case { QString linha; bool cabecalho, animal; } cases[] = {
        {animal, false, true},
        {QStringLiteral("   ") + animal + QStringLiteral(" \t"), false, true},   // trimmed length counts
        {animal.left(47), false, false},
        {animal + QStringLiteral("X"), false, false},
        {QStringLiteral("  ANIMAIS SEM BRINCO  "), true, false},
        {QStringLiteral("animais fora da lista"), true, false},
        {QStringLiteral("Relação de Animal"), false, false},
        // A heading of exactly 48 characters is read as an animal line too.
        {QStringLiteral("Animais %1").arg(QString(40, QLatin1Char('x'))), true, true},
        {QString(), false, false},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(ehCabecalhoMotivo(c.linha), c.cabecalho) << c.linha.toStdString();
        EXPECT_EQ(ehLinhaAnimal(c.linha), c.animal) << c.linha.toStdString();
    }
}

TEST(LinhaPreSumario, FieldsByPosition)
{
    const AnimalPreSumario a = converteLinhaAnimal(linha("105500000000017", " 7", "F", "01/12/99"), 2026);
    EXPECT_EQ(a.numeroDia, QStringLiteral("105500000000017"));
    EXPECT_EQ(a.idadeMeses, 7);
    EXPECT_EQ(a.sexo, QStringLiteral("F"));
    EXPECT_EQ(a.dataNascimento, QDate(1999, 12, 1));
    EXPECT_EQ(campoLinha(QStringLiteral("abc"), 28, 8), QString());
}

TEST(LinhaPreSumario, TheKeyMustBeTheDiaNumberAtItsPlace)
{
    const QString animal = linha("105500000000017", "24", "M", "15/03/21");
    struct Case { QString linha; bool chave; } cases[] = {
        {animal, true},
        {linha("10550000000001", "24", "M", "15/03/21"), true},   // 14 characters, a blank after
        // One character to the right: a blank first, every field shifted.
        {QStringLiteral(" ") + animal.left(47), false},
        {QStringLiteral("  ") + animal, false},
        {QStringLiteral("\t") + animal.mid(1), false},
        {QStringLiteral("1055000000 0017 ") + animal.mid(16), false},   // a blank inside
        {QStringLiteral("1055000000000178") + animal.mid(16), false},   // runs on into position 16
        {linha("1055000000001", "24", "M", "15/03/21"), false},    // 13 characters
        {QStringLiteral("Animais com DIA fora da Lista Trace de Nelore MS"), false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(chaveEhNumeroDia(c.linha), c.chave) << c.linha.toStdString();
}

TEST(LinhaPreSumario, TextIsUtf8ElseWindows1252)
{
    struct Case { QByteArray bytes; QStringList linhas; } cases[] = {
        {"Animais com les\xc3\xa3o\r\nx\r\n", {QStringLiteral("Animais com lesão"), QStringLiteral("x")}},
        {"\xef\xbb\xbf" "Animais\n", {QStringLiteral("Animais")}},   // byte order mark dropped
        // Saved in the Windows code page: not valid UTF-8.
        {"Animais com les\xe3o\r\n", {QStringLiteral("Animais com lesão")}},
        {"\x80 \x93" "a\x94 \x8a\x9f\n", {QString::fromUtf8("€ “a” ŠŸ")}},
        {"a\nb", {QStringLiteral("a"), QStringLiteral("b")}},
        {"a\n\nb\n", {QStringLiteral("a"), QString(), QStringLiteral("b")}},
        {"", {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(linhasDoTexto(decodificaTexto(c.bytes)), c.linhas) << c.bytes.toStdString();
}

TEST(LinhaPreSumario, LeadingBlanksShiftTheFields)
{
    // Two leading blanks: the DIA loses its last two digits to the gap, the age reads the
    // blanks before it, and the date its first character.
    const QString deslocada = QStringLiteral("  ") + linha("105500000000017", "24", "M", "15/03/21");
    ASSERT_TRUE(ehLinhaAnimal(deslocada));
    EXPECT_EQ(numeroDiaLinha(deslocada), QStringLiteral("1055000000000"));
    EXPECT_THROW(converteLinhaAnimal(deslocada, 2026), Exception);
    // A single blank shifts the age to " 2" (2) and the sex onto a blank.
    const QString umBranco = QStringLiteral(" ") + linha("105500000000017", "24", "M", "15/03/21").left(47);
    EXPECT_EQ(campoLinha(umBranco, 18, 2), QStringLiteral("2"));
    EXPECT_EQ(campoLinha(umBranco, 24, 1), QString());
}

TEST(LinhaPreSumario, Conversions)
{
    EXPECT_EQ(converteDecimal(QStringLiteral("24")), 24);
    EXPECT_EQ(converteDecimal(QStringLiteral("2,5")), 2.5);
    for (const char *ruim : {"", "ab", "2.5", "inf", "nan", "1-", "--"}) {
        try {
            converteDecimal(QLatin1String(ruim));
            ADD_FAILURE() << ruim;
        } catch (const Exception &e) {
            EXPECT_EQ(e.message(), QStringLiteral("'%1' não é um número válido").arg(QLatin1String(ruim)));
        }
    }
    struct Case { const char *texto; QDate data; } datas[] = {
        {"15/03/21", QDate(2021, 3, 15)},
        {"1/3/2021", QDate(2021, 3, 1)},
        {"29/02/24", QDate(2024, 2, 29)},
        {"01/01/76", QDate(1976, 1, 1)},   // the window starts fifty years back
        {"31/12/75", QDate(2075, 12, 31)},
    };
    for (const Case &c : datas)
        EXPECT_EQ(converteData(QLatin1String(c.texto), 2026), c.data) << c.texto;
    for (const char *ruim : {"31/02/21", "15-03-21", "15/03", "aa/bb/cc", "", "15/13/21", "00/01/21"}) {
        try {
            converteData(QLatin1String(ruim), 2026);
            ADD_FAILURE() << ruim;
        } catch (const Exception &e) {
            EXPECT_EQ(e.message(), QStringLiteral("'%1' não é uma data válida").arg(QLatin1String(ruim)));
        }
    }
}

// An animal line with `texto` over the characters from 1-based position `pos`.
QString com(QString linhaAnimal, int pos, const QString &texto)
{
    return linhaAnimal.replace(pos - 1, texto.size(), texto);
}

// Fields that carry quotes, SQL, parameter look-alikes and control characters: printed text
// is read as the text it is (it travels bound); a DIA number with a character that does not
// print, and a number or date that does not convert, are refused with the clerk's message.
TEST(LinhaPreSumario, HostileFieldsAreReadAsTextOrRefused)
{
    const QString boa = linha("105500000000017", "24", "M", "15/03/21");
    const auto controle = [](const char *hex) {
        return QString::fromUtf8("O número do DIA '%1' tem caracteres de controle (entre colchetes, em hexadecimal): "
                                 "o arquivo está danificado.").arg(QLatin1String(hex));
    };
    struct Caso {
        const char *oQue;
        QString linha;
        bool chave;           // the DIA number is at its place
        QString numero, sexo; // as read, when the line converts
        QString erro;         // the refusal's message, when it does not
    } casos[] = {
        {"SQL in the number", com(boa, 1, QStringLiteral("1055'OR'1'='1'-")), true, QStringLiteral("1055'OR'1'='1'-"),
         QStringLiteral("M"), {}},
        {"a parameter look-alike in the number", com(boa, 1, QStringLiteral(":NUMERO_DIA:IDG")), true,
         QStringLiteral(":NUMERO_DIA:IDG"), QStringLiteral("M"), {}},
        {"a quote as the sex", com(boa, 24, QStringLiteral("'")), true, QStringLiteral("105500000000017"), QStringLiteral("'"), {}},
        {"SQL where the breed is", com(boa, 38, QStringLiteral("'); DROP --")), true, QStringLiteral("105500000000017"),
         QStringLiteral("M"), {}},
        {"a quote in the age", com(boa, 18, QStringLiteral("'-")), true, {}, {},
         QString::fromUtf8("''-' não é um número válido")},
        {"SQL in the date", com(boa, 28, QStringLiteral("';--/*:X")), true, {}, {},
         QString::fromUtf8("'';--/*:X' não é uma data válida")},
        {"DEL in the number", com(boa, 5, QStringLiteral("\x7f")), true, {}, {}, controle("1055[7F]0000000017")},
        {"a C1 code in the number", com(boa, 5, QString(QChar(0x85))), true, {}, {}, controle("1055[85]0000000017")},
        {"an invisible format character in the number", com(boa, 5, QString(QChar(0x200B))), true, {}, {},
         controle("1055[200B]0000000017")},
        {"a NUL in the number", com(boa, 5, QString(QChar(0))), false, {}, {}, {}},
        {"a bell in the number", com(boa, 5, QStringLiteral("\a")), false, {}, {}, {}},
        {"an escape first", QStringLiteral("\x1b") + boa, false, {}, {}, {}},
        {"a blank inside the number", com(boa, 1, QStringLiteral("1'; DROP TABLE ")), false, {}, {}, {}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.oQue);
        EXPECT_TRUE(ehLinhaAnimal(c.linha));
        EXPECT_EQ(chaveEhNumeroDia(c.linha), c.chave);
        if (!c.chave)
            continue;
        try {
            const AnimalPreSumario a = converteLinhaAnimal(c.linha, 2026);
            EXPECT_TRUE(c.erro.isEmpty()) << "converted";
            EXPECT_EQ(a.numeroDia, c.numero);
            EXPECT_EQ(a.sexo, c.sexo);
        } catch (const Exception &e) {
            EXPECT_EQ(e.message(), c.erro);
        }
    }
    // Over-long lines and headings are no animal lines, whatever they carry.
    EXPECT_FALSE(ehLinhaAnimal(QString(20000, QLatin1Char('9'))));
    EXPECT_FALSE(ehLinhaAnimal(boa + QStringLiteral("'")));
}

// Places asked for, in turn, as ids (0 for none).
std::vector<qint64> coloca(std::vector<GtaCandidata> candidatas, int linhas, const std::set<int> &falham = {})
{
    ColocacaoDias c(std::move(candidatas));
    std::vector<qint64> r;
    for (int i = 0; i < linhas; ++i) {
        c.contaLinha();
        if (falham.count(i)) {   // a line that fails before it is placed keeps its count
            r.push_back(-1);
            continue;
        }
        const auto gta = c.gtaParaDia();
        r.push_back(gta ? *gta : 0);
        if (gta)
            c.registraDia(*gta);
    }
    return r;
}

TEST(ColocacaoDias, FillsEachGtaUpToWhatItReceived)
{
    using V = std::vector<qint64>;
    // The first GTA already holds one of its three.
    EXPECT_EQ(coloca({{1, 3, 1}, {2, 2, 0}}, 5), (V{1, 1, 2, 2, 0}));
    // Full GTAs in between are passed over, not one line lost per full GTA.
    EXPECT_EQ(coloca({{1, 1, 1}, {2, 2, 2}, {3, 1, 1}, {4, 2, 0}}, 3), (V{4, 4, 0}));
    // Once used up, the list stays used up: the last GTA is not filled past its total.
    EXPECT_EQ(coloca({{1, 1, 0}}, 4), (V{1, 0, 0, 0}));
    // A GTA without lot is listed once per lot. Registered per receipt, every listing
    // carries its whole head: it takes that head once.
    EXPECT_EQ(coloca({{7, 2, 0}, {8, 1, 0}, {7, 2, 0}}, 4), (V{7, 7, 8, 0}));
    // Registered per lot, each listing carries that lot's share: it takes each share in
    // turn, its whole head in the end and no more.
    EXPECT_EQ(coloca({{7, 2, 0, true}, {8, 1, 0, true}, {7, 2, 0, true}}, 6), (V{7, 7, 8, 7, 7, 0}));
    EXPECT_EQ(coloca({{7, 2, 0, true}, {7, 2, 0, true}}, 5), (V{7, 7, 7, 7, 0}));
    // What it held already counts against the shares of all its lots.
    EXPECT_EQ(coloca({{7, 2, 3, true}, {7, 2, 3, true}}, 2), (V{7, 0}));
    // A line that fails uses up its place in the current GTA.
    EXPECT_EQ(coloca({{1, 2, 0}, {2, 2, 0}}, 4, {0}), (V{-1, 1, 2, 2}));
    EXPECT_TRUE(ColocacaoDias({}).semCandidatas());
    EXPECT_EQ(coloca({}, 2), (V{0, 0}));
}

} // namespace
} // namespace zerva::lots

#pragma once
// The lines of a pre-summary text file: motive headings and animal lines, and the fields of
// an animal line. No database and no window: the import and its fuzz target use it alike.
#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>

namespace zerva::lots {

// Length of an animal line once its blanks around are trimmed.
inline constexpr int kTamanhoLinhaAnimal = 48;

// The line without the blanks and control characters at its ends.
QString aparaLinha(const QString &linha);

// A heading names the disqualification motive of the animals that follow it.
bool ehCabecalhoMotivo(const QString &linha);
// Only the trimmed length tells an animal line; its fields are then read from the line as
// it stands, so a line with leading blanks has its fields shifted.
bool ehLinhaAnimal(const QString &linha);

// The field at 1-based position inicio, tamanho characters long, trimmed; what lies past the
// end of the line is empty.
QString campoLinha(const QString &linha, int inicio, int tamanho);
// The DIA number of an animal line (positions 1 to 15).
QString numeroDiaLinha(const QString &linha);
// Whether positions 1 to 15 hold a DIA number as the converter places it: starting at
// position 1, without blanks inside, 14 or 15 characters long, and not running on into
// position 16. A line printed further right has a blank first and its other fields shifted
// too, so it is never stored.
bool chaveEhNumeroDia(const QString &linha);

// The text of a pre-summary file: UTF-8 (a byte order mark dropped) when its bytes are valid
// UTF-8, else Windows-1252, the code page the file was saved in on Windows.
QString decodificaTexto(const QByteArray &bytes);
// The lines of that text, each without its line end (LF, CR LF or CR).
QStringList linhasDoTexto(const QString &texto);

struct AnimalPreSumario {
    QString numeroDia;
    double idadeMeses = 0;
    QString sexo;
    QDate dataNascimento;
};

// The fields of an animal line, converted with the module's formats. A field that does not
// convert, or a DIA number holding a character that does not print, raises zerva::Exception
// with the clerk's message.
AnimalPreSumario converteLinhaAnimal(const QString &linha, int anoAtual = QDate::currentDate().year());

// A decimal number in the module's format (decimal comma).
double converteDecimal(const QString &texto);
// A date in the module's short date format; a year of one or two digits falls in the
// hundred years that start fifty years before anoAtual.
QDate converteData(const QString &texto, int anoAtual);

} // namespace zerva::lots

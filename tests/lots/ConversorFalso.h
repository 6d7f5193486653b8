#pragma once
// A stand-in for the converter in a host folder of its own: "Pdf2Txt.exe" is a shell script
// given here, "PDFtext.dll" an empty file. For the converter's ways of failing or hanging
// that the real one does not show on demand.
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include "tests/support/FileContents.h"

namespace zerva::test {

class ConversorFalso {
public:
    // script: the shell commands; "$1" is the PDF, "$2" the text file to write.
    explicit ConversorFalso(const QByteArray &script)
    {
        const QString exe = pasta();
        writeFile(exe + QStringLiteral("Pdf2Txt.exe"), "#!/bin/sh\n" + script + "\n");
        QFile(exe + QStringLiteral("Pdf2Txt.exe"))
            .setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        writeFile(exe + QStringLiteral("PDFtext.dll"), "");
    }
    // The host's folder, with a separator at the end.
    QString pasta() const { return m_dir.path() + QLatin1Char('/'); }

private:
    QTemporaryDir m_dir;
};

} // namespace zerva::test

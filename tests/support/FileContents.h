#pragma once
// Whole files read and written by tests (an empty array when the file cannot be read).
#include <QByteArray>
#include <QFile>
#include <QString>
#include <gtest/gtest.h>

namespace zerva::test {

inline QByteArray fileContents(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline void writeFile(const QString &path, const QByteArray &data)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(data);
}

} // namespace zerva::test

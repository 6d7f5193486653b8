#pragma once
// Texts of the grid and editor controls themselves (column menus, "no data", filter and
// customisation dialogs), read from the localisation file the host ships beside its
// executable: "traducaodevexpress.ini". Without the file the controls keep their built-in
// texts. The file's format is ours:
//
//     ; comment                       (also lines starting with '#')
//     [Portuguese]                    one section per language, in any number;
//     GridNoData=<Sem dados>          the order of the sections is the language list
//     SortAscending="Crescente"       key=text; surrounding double quotes are dropped
//     [Español]
//     GridNoData=<Sin datos>
//
// Keys are the controls' text names (GridLocalizer::keys() lists the known ones; unknown
// keys are kept too). The file is UTF-8; a file that is not valid UTF-8 is read as
// Windows-1252 (Latin-1), as older hosts write it.
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

namespace zerva::i18n {

class GridLocalizer : public QObject {
    Q_OBJECT
public:
    explicit GridLocalizer(QObject *parent = nullptr);

    // The live localiser (the newest one made), or nullptr.
    static GridLocalizer *instance();

    static QString fileName() { return QStringLiteral("traducaodevexpress.ini"); }
    // The file in the folder of the running executable (the host's).
    static QString hostFilePath();
    static QStringList keys();   // text names the module's controls ask for

    // Loads the host's file and selects language 1 of its list (the second, counting from
    // 0; a shorter list gives its last language). False, with the built-in texts kept,
    // when there is no such file.
    bool loadFromHostFolder();
    // Loads a file; false when it cannot be read (nothing changes then).
    bool load(const QString &path);
    // Parses the text of a file.
    void loadText(const QString &text);

    QStringList languages() const;
    // Selects a language by its position in the list, brought into the list's range.
    void selectLanguage(int position);
    int selectedLanguage() const { return m_selected; }
    bool active() const { return m_selected >= 0; }

    // The text for the key in the selected language, or the built-in text.
    QString text(const QString &key, const QString &builtIn) const;

signals:
    void changed();

private:
    struct Section {
        QString name;
        QHash<QString, QString> texts;
    };
    QList<Section> m_sections;
    int m_selected = -1;
};

} // namespace zerva::i18n

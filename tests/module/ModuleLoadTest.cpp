// The library without a database: what loading makes and what LibExit destroys.
#include <QApplication>
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <gtest/gtest.h>

#include "tests/module/ModuleLibrary.h"

using zerva::test::ModuleLibrary;

namespace {

// The exact list, in this order, that the data module must expose after loading. Its last entry,
// DEFAULT COMPANY=1, is the company used when nothing overrides it.
const QStringList kDefaultParams = {
    "NET PROTOCOL=TNS", "OPEN MODE=READ/WRITE", "SCHEMA CACHE SIZE=8", "LANGDRIVER=BLLT1PT0",
    "SQLQRYMODE=SERVER", "SQLPASSTHRU MODE=SHARED AUTOCOMMIT", "SCHEMA CACHE TIME=-1",
    "MAX ROWS=-1", "BATCH COUNT=200", "ENABLE SCHEMA CACHE=FALSE", "SCHEMA CACHE DIR=",
    "ENABLE BCD=FALSE", "ENABLE INTEGERS=FALSE", "LIST SYNONYMS=NONE", "ROWSET SIZE=20",
    "BLOBS TO CACHE=6144", "BLOB SIZE=8192", "DEFAULT COMPANY=1",
};

TEST(ModuleLoad, LoadingMakesTheSingletonsOnTheHostsApplication)
{
    ModuleLibrary module;
    ASSERT_TRUE(module.load());

    QObject *dm = module.ref("DataModule_Library");
    ASSERT_NE(dm, nullptr);
    // Owned by the host's application object: the module made none of its own.
    EXPECT_EQ(dm->parent(), QCoreApplication::instance());
    EXPECT_EQ(dm->property("databaseParams").toStringList(), kDefaultParams);
    EXPECT_EQ(dm->property("activeLanguage").toInt(), 1);

    QObject *erro = module.ref("F_Erro");
    ASSERT_NE(erro, nullptr);
    EXPECT_TRUE(erro->inherits("QDialog"));
    EXPECT_FALSE(qobject_cast<QWidget *>(erro)->isVisible());

    for (const char *classe : {"TF_PesquisaGlobal", "TF_PesquisaGlobal2", "TF_PesquisaGlobal5", "TF_PesquisaGlobal5Report"}) {
        // Each class name is its object name with a leading T, so mid(1) turns "TF_PesquisaGlobal"
        // into "F_PesquisaGlobal".
        const QByteArray nome = QByteArray(classe).mid(1);
        QObject *pesquisa = module.ref(nome.constData());
        ASSERT_NE(pesquisa, nullptr) << classe;
        EXPECT_TRUE(pesquisa->inherits(classe));
        EXPECT_FALSE(qobject_cast<QWidget *>(pesquisa)->isVisible());
    }

    // The browser is not made at load; only the Ex_F_LotesRastreadosD7 entry point creates it.
    EXPECT_EQ(module.ref("F_LotesRastreadosD7"), nullptr);
    // Only the entry points leave the library, not its copy of the platform.
    EXPECT_FALSE(module.resolves("_ZN5zerva2ui14messageServiceEv"));
}

TEST(ModuleLoad, LibExitDestroysTheSingletonsInTheirOrderAndTheReportLookupGoesWithTheLibrary)
{
    ModuleLibrary module;
    ASSERT_TRUE(module.load());
    // These are listed in the order LibExit must destroy them. The report object is left out
    // because LibExit leaves it alive.
    const QStringList destruidos = {"F_PesquisaGlobal", "F_PesquisaGlobal2", "F_PesquisaGlobal5", "F_Erro",
                                    "DataModule_Library"};
    QStringList order;
    QList<QPointer<QObject>> objetos;
    for (const QString &nome : destruidos) {
        QObject *o = module.ref(nome.toUtf8().constData());
        ASSERT_NE(o, nullptr) << nome.toStdString();
        objetos << o;
        // The lambda captures order by reference and appends each name as its object's destroyed
        // signal fires, so the list records the actual destruction sequence.
        QObject::connect(o, &QObject::destroyed, [&order, nome] { order << nome; });
    }
    QPointer<QObject> relatorio = module.ref("F_PesquisaGlobal5Report");
    ASSERT_TRUE(relatorio);
    module.libExit();

    EXPECT_EQ(order, destruidos);
    for (int i = 0; i < destruidos.size(); ++i) {
        EXPECT_TRUE(objetos[i].isNull());
        EXPECT_EQ(module.ref(destruidos[i].toUtf8().constData()), nullptr);
    }
    // The report survives LibExit and goes only when unload removes the library that holds its
    // code.
    EXPECT_FALSE(relatorio.isNull()) << "left to the unload";
    EXPECT_TRUE(module.unload());
    EXPECT_TRUE(relatorio.isNull());
}

TEST(ModuleLoad, UnloadingWithoutLibExitLeavesNothingOfTheModuleBehind)
{
    ModuleLibrary module;
    ASSERT_TRUE(module.load());
    QPointer<QObject> pesquisa = module.ref("F_PesquisaGlobal5");
    QPointer<QObject> erro = module.ref("F_Erro");
    QPointer<QObject> dm = module.ref("DataModule_Library");
    ASSERT_TRUE(pesquisa);
    // Even without LibExit, unloading the library must destroy every object it created.
    ASSERT_TRUE(module.unload());
    // Objects whose code was in the library cannot outlive it.
    EXPECT_TRUE(pesquisa.isNull());
    EXPECT_TRUE(erro.isNull());
    EXPECT_TRUE(dm.isNull());
}

} // namespace

// The library without a database: what loading makes and what LibExit destroys.
#include <QApplication>
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <gtest/gtest.h>

#include "ModuleLibrary.h"

using zerva::test::ModuleLibrary;

namespace {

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

    QObject *pesquisa = module.ref("F_PesquisaGlobal5");
    ASSERT_NE(pesquisa, nullptr);
    EXPECT_TRUE(pesquisa->inherits("TF_PesquisaGlobal5"));
    EXPECT_FALSE(qobject_cast<QWidget *>(pesquisa)->isVisible());

    EXPECT_EQ(module.ref("F_LotesRastreadosD7"), nullptr);
    // Only the entry points leave the library, not its copy of the platform.
    EXPECT_FALSE(module.resolves("_ZN5zerva2ui14messageServiceEv"));
}

TEST(ModuleLoad, LibExitDestroysTheLookupDialogTheErrorDialogThenTheDataModule)
{
    ModuleLibrary module;
    ASSERT_TRUE(module.load());
    QPointer<QObject> pesquisa = module.ref("F_PesquisaGlobal5");
    QPointer<QObject> erro = module.ref("F_Erro");
    QPointer<QObject> dm = module.ref("DataModule_Library");
    ASSERT_TRUE(pesquisa && erro && dm);

    QStringList order;
    QObject::connect(pesquisa, &QObject::destroyed, [&] { order << "F_PesquisaGlobal5"; });
    QObject::connect(erro, &QObject::destroyed, [&] { order << "F_Erro"; });
    QObject::connect(dm, &QObject::destroyed, [&] { order << "DataModule_Library"; });
    module.libExit();

    EXPECT_EQ(order, (QStringList{"F_PesquisaGlobal5", "F_Erro", "DataModule_Library"}));
    EXPECT_TRUE(pesquisa.isNull());
    EXPECT_TRUE(erro.isNull());
    EXPECT_TRUE(dm.isNull());
    EXPECT_EQ(module.ref("F_PesquisaGlobal5"), nullptr);
    EXPECT_EQ(module.ref("F_Erro"), nullptr);
    EXPECT_EQ(module.ref("DataModule_Library"), nullptr);
    EXPECT_TRUE(module.unload());
}

TEST(ModuleLoad, UnloadingWithoutLibExitLeavesNothingOfTheModuleBehind)
{
    ModuleLibrary module;
    ASSERT_TRUE(module.load());
    QPointer<QObject> pesquisa = module.ref("F_PesquisaGlobal5");
    QPointer<QObject> erro = module.ref("F_Erro");
    QPointer<QObject> dm = module.ref("DataModule_Library");
    ASSERT_TRUE(pesquisa);
    ASSERT_TRUE(module.unload());
    // Objects whose code was in the library cannot outlive it.
    EXPECT_TRUE(pesquisa.isNull());
    EXPECT_TRUE(erro.isNull());
    EXPECT_TRUE(dm.isNull());
}

} // namespace

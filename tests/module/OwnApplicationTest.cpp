// A host without an application object: the module makes its own, and it goes with the
// library. This program's main (GoogleTest's) makes no application object.
#include <QApplication>
#include <QPointer>
#include <cstdlib>
#include <gtest/gtest.h>

#include "tests/module/ModuleLibrary.h"

TEST(ModuleOwnApplication, MadeWhenTheHostHasNoneAndGoneWithTheLibrary)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ASSERT_EQ(QCoreApplication::instance(), nullptr);
    zerva::test::ModuleLibrary module;
    ASSERT_TRUE(module.load());
    ASSERT_NE(qobject_cast<QApplication *>(QCoreApplication::instance()), nullptr);
    QObject *dm = module.ref("DataModule_Library");
    ASSERT_NE(dm, nullptr);
    EXPECT_EQ(dm->parent(), QCoreApplication::instance());
    module.libExit();
    ASSERT_TRUE(module.unload());
    EXPECT_EQ(QCoreApplication::instance(), nullptr);
}

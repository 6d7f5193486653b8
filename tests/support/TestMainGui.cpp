#include <QApplication>
#include <gtest/gtest.h>

// main() of the window tests: a QApplication on the offscreen platform unless the
// environment names another (to watch the windows under Xvfb, for instance). A plain
// QApplication, not the guarded one: an exception that escapes a handler must fail the
// test instead of turning into a box.
int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

#include <QCoreApplication>

#include <gtest/gtest.h>

// The core's tests run inside a QCoreApplication, as the programs do: the
// program's own path, event loops and file watchers need one.
int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

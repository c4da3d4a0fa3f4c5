#include "support/ui/screen_harness.h"

#include <QApplication>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace kvl::test {

std::vector<std::pair<const char*, ScreenTestFactory>>& ScreenTests() {
    static std::vector<std::pair<const char*, ScreenTestFactory>> tests;
    return tests;
}

void TypeInto(QWidget* control, const QString& text) {
    control->setFocus();
    QTest::keyClick(control, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(control, text);
}

} // namespace kvl::test

// Runs every registered screen test class; with a class name as the first
// argument, only that one (the rest goes to Qt Test).
int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    const char* only = argc > 1 && argv[1][0] != '-' ? argv[1] : nullptr;
    int failed = 0;
    int ran = 0;
    for (auto& [name, factory] : kvl::test::ScreenTests()) {
        if (only && std::strcmp(only, name) != 0) {
            continue;
        }
        std::unique_ptr<QObject> test(factory());
        char* qtArgs[] = {argv[0]};
        failed += QTest::qExec(test.get(), 1, qtArgs);
        ++ran;
    }
    std::printf("%d screen test classes run, %d failures\n", ran, failed);
    return failed == 0 && ran > 0 ? 0 : 1;
}

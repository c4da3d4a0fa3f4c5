#pragma once

#include "support/test_session.h"

#include <QObject>
#include <QTest>
#include <QWidget>

#include <functional>
#include <vector>

namespace kvl::test {

// Screen tests are QObject test classes registered with KVL_SCREEN_TEST; one
// program runs them all offscreen.
using ScreenTestFactory = std::function<QObject*()>;
std::vector<std::pair<const char*, ScreenTestFactory>>& ScreenTests();

struct ScreenTestRegistrar {
    ScreenTestRegistrar(const char* name, ScreenTestFactory factory) {
        ScreenTests().emplace_back(name, std::move(factory));
    }
};

// The control named `name` under `root`, or null. Use with QVERIFY.
template <typename T = QWidget>
T* Control(QObject* root, const QString& name) {
    return root ? root->findChild<T*>(name) : nullptr;
}

// Types text into a control as a user would: focus, select all, keys.
void TypeInto(QWidget* control, const QString& text);

} // namespace kvl::test

#define KVL_SCREEN_TEST(Class)                                                                     \
    static const ::kvl::test::ScreenTestRegistrar kvlScreenTest##Class(#Class,                     \
                                                                       [] { return new Class; })

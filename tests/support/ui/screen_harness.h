#pragma once

#include "support/test_session.h"

#include <QApplication>
#include <QObject>
#include <QTest>
#include <QTimer>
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

// Acts on the modal window named `name` once it is up; polls, since the
// window opens inside another window's event loop. With `repeat` it acts on
// every such window while it lives.
class ModalDriver {
public:
    ModalDriver(const QString& name, std::function<void(QWidget*)> act, bool repeat = false) {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this, name, act, repeat] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || modal->objectName() != name) {
                return;
            }
            if (!repeat) {
                timer_.stop();
            }
            ++count;
            act(modal);
        });
        timer_.start();
    }
    int count = 0;

private:
    QTimer timer_;
};

} // namespace kvl::test

#define KVL_SCREEN_TEST(Class)                                                                     \
    static const ::kvl::test::ScreenTestRegistrar kvlScreenTest##Class(#Class,                     \
                                                                       [] { return new Class; })
